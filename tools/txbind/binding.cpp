/*
 * Joins a viewer program and a help file into one bound copy in memory. The help file is checked
 * first, then the viewer, and the first problem found comes back as text, an empty string meaning
 * none. The copy is the viewer's bytes with a new name field, the help data with its stored
 * positions moved by the viewer's length, and a trailer that holds where that data starts. It is
 * built in a local vector and read back before the caller's vector is touched.
 */
#include "tools/txbind/binding.hpp"

#include <algorithm>
#include <optional>

#include "helpfile/help_data_writer.hpp"
#include "helpfile/little_endian.hpp"
#include "helpfile/program_identity.hpp"
#include "helpfile/records.hpp"
#include "programs/kinds/kinds.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/shown_screens.hpp"

namespace txbind {

namespace {

using helpfile::BindTrailer;
using helpfile::FileHeader;

// The sum wraps at 32 bits; the length check in BindHelpFile keeps a position that lies within the
// help data from reaching that point.
void Move32(std::span<uint8_t> bytes, size_t at, uint32_t by) {
  helpfile::Write32(bytes, at, helpfile::Read32(bytes, at) + by);
}

// Whether bytes read like a help source: text, with a SCREEN line.
bool LooksLikeHelpSource(std::span<const uint8_t> bytes) {
  // Only the first 65536 bytes are looked at, so a SCREEN line further on does not count.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 65536));
  bool printable = std::all_of(text.begin(), text.end(), [](char c) {
    // Through the unsigned cast, bytes from 80h up pass as text, which lets accented or
    // line-drawing characters stand in a source.
    return c == '\n' || c == '\r' || c == '\t' || static_cast<unsigned char>(c) >= 0x20;
  });
  return printable && (text.starts_with("SCREEN") || text.find("\nSCREEN") != std::string_view::npos);
}

// The name a bound copy was given, without its padding.
std::string BoundName(const helpfile::ProgramIdentity& identity) {
  std::string name = identity.nameField;
  // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole name
  // is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// A viewer program's identity, where the file carries exactly one.
std::optional<helpfile::ProgramIdentity> IdentityOf(std::span<const uint8_t> file) {
  helpfile::ProgramIdentity identity;
  // A file with no identity, a repeated one or one of unknown kind gives no value, so callers can
  // use the kind without testing it again.
  if (helpfile::FindProgramIdentity(file, identity) != helpfile::kIdentityFound) return std::nullopt;
  if (kinds::KindOf(identity) == kinds::ProgramKind::kUnknown) return std::nullopt;
  return identity;
}

// The changed name field shows that the program was bound once; the absent trailer shows that its
// help data is gone.
bool IsStrippedCopy(std::span<const uint8_t> file, const helpfile::ProgramIdentity& identity) {
  return identity.nameField != helpfile::kDeliveredNameField && !helpfile::BoundTrailerOf(file);
}

// What HELPFILE is when it is no help file: help source, a program, or bytes.
std::string NotAHelpFile(std::span<const uint8_t> help) {
  if (LooksLikeHelpSource(help)) {
    return "HELPFILE is not a help file but help source: compile it with txhc first (txhc SOURCE HELPFILE)";
  }
  std::optional<helpfile::ProgramIdentity> program = IdentityOf(help);
  if (!program) return "HELPFILE is not a help file (it has no FCFDh at offset 48)";
  std::string kind(kinds::KindName(kinds::KindOf(*program)));
  if (IsStrippedCopy(help, *program)) {
    return "HELPFILE is not a help file but " + kind + " bound as " + BoundName(*program) +
           ", whose help data was removed (strip takes it): bind the help file it was made from";
  }
  if (program->nameField != helpfile::kDeliveredNameField) {
    return "HELPFILE is not a help file but " + kind + " bound as " + BoundName(*program) +
           ": bind the help file it was made from (txhc --decompile gives its source back)";
  }
  return "HELPFILE is not a help file but the program " + kind + " (it has no FCFDh at offset 48)";
}

// Fills source as a side effect; BindHelpFile keeps it to compare with the bound result.
std::string CheckHelpFile(std::span<const uint8_t> help, helpfile::HelpSource& source) {
  if (!helpfile::HasHeaderAt(help, 0)) return NotAHelpFile(help);
  // The size is tested first because last<N>() on a shorter span is undefined.
  if (help.size() >= BindTrailer::kSize && BindTrailer::decode(help.last<BindTrailer::kSize>()).isTrailer()) {
    return "HELPFILE ends with a bind trailer: it is a bound program, or a viewer would take it for one";
  }
  std::string problem = helpfile::ReadHelpSource(help, 0, source);
  if (!problem.empty()) return "HELPFILE cannot be read: " + problem;
  if (source.screens.empty()) return "HELPFILE has no screens";
  return "";
}

// On success identity describes the viewer's one identity block, which BindHelpFile needs for the
// kind and for writing the name field.
std::string CheckViewer(std::span<const uint8_t> viewer, helpfile::ProgramIdentity& identity) {
  int found = helpfile::FindProgramIdentity(viewer, identity);
  if (found == helpfile::kNoIdentity) return "VIEWER is not a viewer program (it carries no viewer identity)";
  if (found == helpfile::kIdentityRepeated) {
    return "VIEWER carries the viewer identity more than once, so its name field cannot be told";
  }
  if (kinds::KindOf(identity) == kinds::ProgramKind::kUnknown) {
    return "VIEWER is of an unknown kind \"" + identity.kindField + "\"";
  }
  kinds::ProgramKind kind = kinds::KindOf(identity);
  if (!kinds::ShowsHelpFiles(kind)) {
    std::string what = kind == kinds::ProgramKind::kTxDocs ? "shows a manual" : "is not a viewer";
    return "VIEWER is " + std::string(kinds::KindName(kind)) + ", which " + what +
           "; help files bind into TXEXE, TXEXEM, TXTSR or TXTSRM";
  }
  // A stripped copy gets past this line, since it has no trailer; ViewerNote is what tells the
  // user about it.
  if (helpfile::BoundTrailerOf(viewer)) return "VIEWER is a bound copy already; bind into the viewer as delivered";
  return "";
}

}  // namespace

std::string ViewerNote(std::span<const uint8_t> viewer) {
  std::optional<helpfile::ProgramIdentity> identity = IdentityOf(viewer);
  if (!identity || !IsStrippedCopy(viewer, *identity)) return "";
  std::string kind(kinds::KindName(kinds::KindOf(*identity)));
  return "VIEWER is " + kind + " bound as " + BoundName(*identity) +
         ", whose help data was removed (strip takes it): bound into it as into " + kind + " as delivered";
}

std::vector<uint8_t> MoveHelpData(std::span<const uint8_t> help, uint32_t by) {
  std::vector<uint8_t> out(help.begin(), help.end());
  // Decoded from the unmoved input: the table positions used below must index this buffer, while
  // those in out already count from the start of the bound file.
  auto header = FileHeader::decode(help.first<FileHeader::kSize>());
  // Three 32-bit positions in the header. With by = 1000, a stored 200 becomes 1200.
  for (size_t at : {54u, 58u, 62u}) Move32(out, at, by);
  // Screens and links are numbered from 1. A screen entry holds two positions, at its bytes 0 and
  // 4; a link entry holds one, at byte 2.
  for (int n = 1; n <= header.screenCount; ++n) {
    size_t entry = header.screenEntryPos(n);
    Move32(out, entry, by);
    Move32(out, entry + 4, by);
  }
  for (int l = 1; l <= header.linkCount; ++l) Move32(out, header.linkEntryPos(l) + 2, by);
  return out;
}

std::string BindHelpFile(const BindRequest& request, std::vector<uint8_t>& out) {
  helpfile::HelpSource source;
  std::string problem = CheckHelpFile(request.help, source);
  if (!problem.empty()) return problem;
  helpfile::ProgramIdentity identity;
  problem = CheckViewer(request.viewer, identity);
  if (!problem.empty()) return problem;
  bool resident = kinds::IsResidentViewer(kinds::KindOf(identity));
  if (!resident && request.hotKeyGiven) {
    return "VIEWER is the stand-alone viewer " + std::string(kinds::KindName(kinds::KindOf(identity))) +
           ", which has no hot key; leave out --hot-key and --hot-key-name";
  }
  if (request.hotKeyName.size() > helpfile::kBannerSize) {
    return "the hot key name is longer than " + std::to_string(helpfile::kBannerSize) + " characters";
  }
  // Added in 64 bits so that the sum itself cannot wrap before it is compared. This must precede
  // the narrowing of the viewer's size to 32 bits below.
  if (uint64_t{request.viewer.size()} + request.help.size() + BindTrailer::kSize > 0xFFFFFFFFu) {
    return "VIEWER and HELPFILE together are too long for 32-bit positions";
  }

  std::vector<uint8_t> bound(request.viewer.begin(), request.viewer.end());
  helpfile::WriteNameField(bound, identity, request.nameField);
  uint32_t programLength = static_cast<uint32_t>(request.viewer.size());
  std::vector<uint8_t> data = MoveHelpData(request.help, programLength);
  bound.insert(bound.end(), data.begin(), data.end());
  BindTrailer trailer;
  trailer.headerPos = programLength;
  trailer.hotKey = resident ? request.hotKey : 0;
  // A stand-alone viewer's trailer carries the help file's banner in this field; a resident
  // viewer's gets the hot key name instead, padded with blanks. The length check above keeps the
  // copy within the field.
  trailer.hotKeyName = FileHeader::decode(request.help.first<FileHeader::kSize>()).banner;
  if (resident) {
    trailer.hotKeyName.fill(' ');
    std::copy(request.hotKeyName.begin(), request.hotKeyName.end(), trailer.hotKeyName.begin());
  }
  auto trailerBytes = trailer.encode();
  bound.insert(bound.end(), trailerBytes.begin(), trailerBytes.end());

  // Where tables overlap, moving one entry can alter bytes of another, or move the same bytes
  // twice. Reading the help data at its new place and comparing the screens with the source
  // catches this before out is assigned.
  helpfile::HelpSource readBack;
  problem = helpfile::ReadHelpSource(bound, programLength, readBack);
  if (!problem.empty() || helpsource::ShownScreens(readBack) != helpsource::ShownScreens(source)) {
    return "HELPFILE's tables overlap, so its positions cannot be moved";
  }
  out = std::move(bound);
  return "";
}

}  // namespace txbind
