/*
 * Turns a file's bytes into the editor's screens and back. The name is looked at first: a .TXH
 * file is compiled through OpenSource, while in other files help data is searched for and, when it
 * is bound behind a program, the program's bytes and hot key are kept with it. DocumentBytes goes
 * the same ways in reverse, steered by isSource and bound(), so what OpenDocument sets decides the
 * form a file is saved in. Failures come back as words that read on from the file's name.
 */
#include "programs/editor/opened_document.hpp"

#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/source/help_source_parser.hpp"

namespace editor {

namespace {

// Cuts the blanks that fill the fixed-size field; a field of blanks alone gives "".
std::string TrimmedName(const std::array<uint8_t, helpfile::kBannerSize>& field) {
  std::string name(field.begin(), field.end());
  size_t end = name.find_last_not_of(' ');
  return name.substr(0, end == std::string::npos ? 0 : end + 1);
}

// A help source compiled on the way in; its errors as the compiler says them.
std::string OpenSource(std::string_view name, const std::vector<uint8_t>& bytes, OpenedDocument& document) {
  helpsource::ParsedSource parsed =
      helpsource::ParseHelpSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Reset before the errors are copied in: the caller finds sourceErrors filled although the
  // returned words say that nothing was opened.
  document = {};
  document.isSource = true;
  for (const helpsource::SourceError& e : parsed.errors) {
    document.sourceErrors.push_back(std::string(name) + (e.line != 0 ? ":" + std::to_string(e.line) : "") + ": " +
                                    e.message);
  }
  if (!parsed.errors.empty()) {
    return "has " + std::to_string(parsed.errors.size()) + (parsed.errors.size() == 1 ? " error" : " errors") +
           " in its source; nothing opened";
  }
  if (parsed.help.screens.empty()) return "holds no screens";
  document.screens = ScreensOf(parsed.help);
  return "";
}

}  // namespace

// Compares with upper case only, so the name must come upper-cased, as TxEd::main passes it.
// ".TXH" alone has four characters and does not count.
bool IsSourceName(std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".TXH"; }

std::vector<uint8_t> SourceBytes(const std::vector<EditScreen>& screens) {
  std::vector<std::string> warnings;
  std::string source = helpsource::DecompileHelpSource(HelpSourceOf(screens), warnings);
  return {source.begin(), source.end()};
}

std::string DosErrorWords(uint16_t error) {
  switch (error) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 0x13: return "the disk is write-protected";
    case 0x15: return "the drive is not ready";
    case 0x27: return "the disk is full";
    case 0x50: return "the file exists";
    // Other codes are shown in decimal: 20h gives "DOS error 32".
    default: return "DOS error " + std::to_string(error);
  }
}

std::string OpenDocument(DocumentFiles& files, std::string_view name, OpenedDocument& document) {
  std::vector<uint8_t> bytes;
  uint16_t error = files.readWhole(name, bytes);
  // Tested ahead of the other codes, since a missing file starts a new document with one screen
  // instead of failing.
  if (error == kFileNotFound) {
    document = {};
    document.isNew = true;
    document.isSource = IsSourceName(name);
    document.screens.push_back(NewScreen("CONTENTS"));
    return "";
  }
  if (error != 0) return "cannot be read: " + DosErrorWords(error);
  if (IsSourceName(name)) return OpenSource(name, bytes, document);
  std::optional<uint32_t> headerPos = helpfile::LocateHelpData(bytes);
  if (!headerPos) return "is neither a help file nor a program with help bound into it";
  helpfile::HelpSource help;
  if (std::string problem = helpfile::ReadHelpSource(bytes, *headerPos, help); !problem.empty()) {
    return "holds damaged help data: " + problem;
  }
  if (help.screens.empty()) return "holds no screens";
  // Nothing below returns a problem, so a refused help file or program leaves the caller's
  // document as it was.
  document = {};
  document.screens = ScreensOf(help);
  std::optional<helpfile::BindTrailer> trailer;
  if (*headerPos != 0) trailer = helpfile::BoundTrailerOf(bytes);
  if (trailer) {
    // These bytes make bound() true, which sends DocumentBytes to BindHelpData with the same
    // program in front.
    document.program.assign(bytes.begin(), bytes.begin() + trailer->headerPos);
    document.hotKey = trailer->hotKey;
    if (trailer->hotKey != 0) document.hotKeyName = TrimmedName(trailer->hotKeyName);
  }
  return "";
}

// The text comes from `screens`, not from document.screens; the document gives only the form, the
// program and the hot key.
std::vector<uint8_t> DocumentBytes(const OpenedDocument& document, const std::vector<EditScreen>& screens) {
  if (document.isSource) return SourceBytes(screens);
  helpfile::HelpSource help = HelpSourceOf(screens);
  if (!document.bound()) return helpfile::WriteHelpData(help, 0);
  return helpfile::BindHelpData(document.program, help, document.hotKey, document.hotKeyName);
}

}  // namespace editor
