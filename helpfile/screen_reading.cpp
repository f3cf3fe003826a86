#include "helpfile/screen_reading.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/little_endian.hpp"
#include "helpfile/text_expansion.hpp"

namespace helpfile {

namespace {

// Keeps the first error of a series of file operations.
class FirstError {
 public:
  // Clears the caller's variable at once, so a number left by an earlier call cannot pass for the
  // first error of this one.
  explicit FirstError(int16_t& error) : error_(error) { error_ = 0; }
  void note(int16_t number) {
    if (error_ == 0) error_ = number;
  }

 private:
  int16_t& error_;
};

// Reads only after a successful seek, since otherwise the bytes would come from wherever the file
// position happened to be. Noting the seek's error a second time changes nothing.
void ReadAt(DosFiles& files, int16_t handle, uint32_t position, std::span<uint8_t> into, FirstError& first) {
  int16_t error = 0;
  files.seek(handle, position, error);
  first.note(error);
  if (error == 0) files.read(handle, into, error);
  first.note(error);
}

// Continues where the previous read ended, so calls must follow the order of the parts in the
// file. An earlier failure does not stop it.
void ReadOn(DosFiles& files, int16_t handle, std::span<uint8_t> into, FirstError& first) {
  if (into.empty()) return;
  int16_t error = 0;
  files.read(handle, into, error);
  first.note(error);
}

// A piece of the file: its position and length.
struct Piece {
  uint32_t position = 0;
  uint16_t length = 0;
};

// Pieces that lie within this many bytes of each other come in one read.
constexpr uint64_t kOneReadSpan = 4096;

// Each piece as a seek and read of its own would fill it, what does not come
// keeping the byte `unread`; pieces of length 0 read nothing. When the
// pieces lie close together they come in one read of the bytes from the
// first to the end of the last.
std::vector<std::string> ReadPieces(DosFiles& files, int16_t handle, std::span<const Piece> pieces, char unread,
                                    FirstError& first) {
  // 64 bits, because a 32-bit position near its maximum plus a length would wrap. If all lengths
  // are 0, begin stays above end and the last loop returns empty strings without reading.
  uint64_t begin = UINT64_MAX;
  uint64_t end = 0;
  for (const Piece& piece : pieces) {
    if (piece.length == 0) continue;
    begin = std::min<uint64_t>(begin, piece.position);
    end = std::max<uint64_t>(end, uint64_t{piece.position} + piece.length);
  }
  std::vector<std::string> texts;
  texts.reserve(pieces.size());
  if (end > begin && end - begin <= kOneReadSpan) {
    // Pieces of 20 bytes at 1000 and 30 bytes at 1100 give a span of 130 bytes read at 1000, from
    // which they are cut at offsets 0 and 100.
    std::string span(static_cast<size_t>(end - begin), unread);
    ReadAt(files, handle, static_cast<uint32_t>(begin), std::span(reinterpret_cast<uint8_t*>(span.data()), span.size()),
           first);
    for (const Piece& piece : pieces) {
      // A piece of length 0 took no part in finding begin, so its position may lie outside the
      // span, where substr would throw.
      texts.push_back(piece.length == 0 ? std::string() : span.substr(piece.position - begin, piece.length));
    }
    return texts;
  }
  for (const Piece& piece : pieces) {
    std::string text(piece.length, unread);
    if (piece.length != 0) {
      ReadAt(files, handle, piece.position, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), first);
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Read straight into the text, which may be 64 KiB long: what does not come
// stays blank.
std::string ReadText(DosFiles& files, int16_t handle, uint32_t position, uint16_t length, int16_t& error) {
  // Made before the length test, so that an empty text also reports error 0.
  FirstError first(error);
  std::string text(length, ' ');
  if (length == 0) return text;
  ReadAt(files, handle, position, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), first);
  return text;
}

}  // namespace

ScreenEntry ReadScreenEntry(DosFiles& files, int16_t handle, const FileHeader& header, int screen,
                            int16_t& error) {
  FirstError first(error);
  std::array<uint8_t, ScreenEntry::kSize> bytes{};
  ReadAt(files, handle, header.screenEntryPos(screen), bytes, first);
  return ScreenEntry::decode(bytes);
}

ScreenRecord ReadScreenRecord(DosFiles& files, int16_t handle, const ScreenEntry& entry, int16_t& error) {
  FirstError first(error);
  ScreenRecord record;
  std::array<uint8_t, ScreenHead::kSize> head{};
  ReadAt(files, handle, entry.recordPos, head, first);
  record.head = ScreenHead::decode(head);

  // The head's counts size the slots and line lengths that follow it, so the head must be decoded
  // before either is read.
  std::vector<uint8_t> slots(LinkSlot::kSize * record.head.slotCount);
  ReadOn(files, handle, slots, first);
  for (size_t at = 0; at < slots.size(); at += LinkSlot::kSize) {
    record.slots.push_back(LinkSlot::decode(std::span<const uint8_t>(slots).subspan(at).first<LinkSlot::kSize>()));
  }

  record.lineLengths.resize(record.head.lines);
  ReadOn(files, handle, record.lineLengths, first);
  // The lengths have to be summed before the text can be read in one go. Lengths 3, 0 and 5 make 8
  // bytes, and the lines take bytes 0-2, none, and 3-7.
  size_t textBytes = 0;
  for (uint8_t length : record.lineLengths) textBytes += length;
  std::vector<uint8_t> text(textBytes);
  ReadOn(files, handle, text, first);
  size_t at = 0;
  for (uint8_t length : record.lineLengths) {
    record.lines.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(at),
                              text.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return record;
}

std::string ReadScreenName(DosFiles& files, int16_t handle, const ScreenEntry& entry, int16_t& error) {
  return ReadText(files, handle, entry.namePos, entry.nameLen, error);
}

LinkEntry ReadLinkEntry(DosFiles& files, int16_t handle, const FileHeader& header, int link, int16_t& error) {
  FirstError first(error);
  std::array<uint8_t, LinkEntry::kSize> bytes{};
  ReadAt(files, handle, header.linkEntryPos(link), bytes, first);
  return LinkEntry::decode(bytes);
}

std::string ReadLinkText(DosFiles& files, int16_t handle, const LinkEntry& entry, int16_t& error) {
  return ReadText(files, handle, entry.textPos, entry.textLen, error);
}

std::vector<LinkEntry> ReadLinkEntries(DosFiles& files, int16_t handle, const FileHeader& header,
                                       std::span<const uint16_t> links, int16_t& error) {
  FirstError first(error);
  std::vector<Piece> pieces;
  for (uint16_t link : links) {
    // Link 0 becomes a piece of length 0, which reads nothing but keeps its place, so that result
    // i belongs to links[i].
    pieces.push_back({link == 0 ? 0 : header.linkEntryPos(link), link == 0 ? uint16_t{0} : uint16_t{LinkEntry::kSize}});
  }
  std::vector<LinkEntry> entries;
  for (const std::string& bytes : ReadPieces(files, handle, pieces, 0, first)) {
    // Only link 0 gives empty bytes here: the other pieces keep their full length even when their
    // read fails.
    if (bytes.empty()) {
      entries.emplace_back();
      continue;
    }
    entries.push_back(LinkEntry::decode(
        std::span<const uint8_t, LinkEntry::kSize>(reinterpret_cast<const uint8_t*>(bytes.data()), LinkEntry::kSize)));
  }
  return entries;
}

std::vector<std::string> ReadLinkTexts(DosFiles& files, int16_t handle, std::span<const LinkEntry> entries,
                                       int16_t& error) {
  FirstError first(error);
  std::vector<Piece> pieces;
  for (const LinkEntry& entry : entries) pieces.push_back({entry.textPos, entry.textLen});
  // Blanks as the unread byte match what ReadText leaves, whereas entries use zeros.
  return ReadPieces(files, handle, pieces, ' ', first);
}

uint16_t ReadNameIndexScreen(DosFiles& files, int16_t handle, const FileHeader& header, int entry,
                             int16_t& error) {
  FirstError first(error);
  std::array<uint8_t, NameIndex::kEntrySize> bytes{};
  ReadAt(files, handle, header.nameIndexEntryPos(entry), bytes, first);
  return NameIndex::screenOf(Read16(bytes, 0));
}

std::string ComposeLine(std::string_view stored, int width) {
  std::string line;
  ComposeLine(stored, width, line);
  return line;
}

void ComposeLine(std::string_view stored, int width, std::string& into) {
  into.assign(static_cast<size_t>(width), ' ');
  if (stored.empty()) return;
  std::array<char, kExpansionWidth> text;
  size_t length = ExpandText(stored, text);
  std::copy_n(text.begin(), std::min(length, into.size()), into.begin());
}

void PlaceLinkText(std::vector<std::string>& lines, const LinkSlot& slot, std::string_view text) {
  if (slot.line < 1 || slot.line > lines.size()) return;
  PlaceLinkText(lines[slot.line - 1], slot, text);
}

void PlaceLinkText(std::string& line, const LinkSlot& slot, std::string_view text) {
  if (slot.linkNo == 0 || slot.column < 1) return;
  for (size_t k = 0; k < text.size() && slot.column - 1 + k < line.size(); ++k) line[slot.column - 1 + k] = text[k];
}

}  // namespace helpfile
