/*
 * Gives the names, name order and line texts of a help file's screens, whether the file stands
 * alone or is bound behind a program. Read sets up the block cache over the help data; after that,
 * each query decodes the records it needs from the cache. Positions outside the data read as
 * zeros, so decoding needs no bounds checks of its own.
 */
#include "programs/view/help_catalog.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "helpfile/little_endian.hpp"
#include "helpfile/screen_reading.hpp"

namespace view {

namespace {

// Where the help data begins: behind the program when a trailer ends the file.
uint32_t DataStart(helpfile::DosFiles& files, int16_t handle, uint32_t length, int16_t& error) {
  // Too short to hold a trailer, so the data is taken to begin at the file's first byte.
  if (length < helpfile::BindTrailer::kSize) return 0;
  std::array<uint8_t, helpfile::BindTrailer::kSize> bytes{};
  files.seek(handle, length - static_cast<uint32_t>(bytes.size()), error);
  if (error == 0) files.read(handle, bytes, error);
  helpfile::BindTrailer trailer = helpfile::BindTrailer::decode(bytes);
  // A headerPos at or past the end of the file is not believed; the whole file then counts as help
  // data.
  return trailer.isTrailer() && trailer.headerPos < length ? trailer.headerPos : 0;
}

}  // namespace

// The record as ReadScreenRecord reads it: head, slots, line lengths, lines.
struct HelpCatalog::Record {
  helpfile::ScreenHead head;
  std::vector<helpfile::LinkSlot> slots;
  std::array<uint8_t, 255> lengths{};  // head.lines of them
  uint32_t linesAt = 0;
};

HelpCatalog HelpCatalog::Read(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                              int16_t& error) {
  HelpCatalog catalog;
  catalog.header_ = header;
  // The stored count is taken as signed 16-bit, so FFFFh becomes -1 and then 0, which leaves no
  // screens to list.
  catalog.screenCount_ = std::max(0, static_cast<int>(static_cast<int16_t>(header.screenCount)));
  error = 0;
  uint32_t length = files.length(handle, error);
  uint32_t start = error == 0 ? DataStart(files, handle, length, error) : 0;
  // After an error the cache stays without a file, and every later copy gives zeros.
  if (error == 0) catalog.blocks_ = FileBlocks(files, handle, start, length);
  return catalog;
}

template <typename Decoded>
Decoded HelpCatalog::decodeAt(uint32_t position) {
  std::array<uint8_t, Decoded::kSize> bytes{};
  blocks_.copy(position, bytes);
  return Decoded::decode(bytes);
}

std::string HelpCatalog::textAt(uint32_t position, size_t count) {
  std::string text(count, '\0');
  blocks_.copy(position, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  return text;
}

std::string HelpCatalog::name(int screen) {
  auto entry = decodeAt<helpfile::ScreenEntry>(header_.screenEntryPos(screen));
  return textAt(entry.namePos, entry.nameLen);
}

// Gives each screen from 1 to screenCount_ exactly once, whatever the index holds. With three
// screens and index entries 2, 2, 9, the loop keeps only the first 2, and the screens not listed
// follow by number: 2, 1, 3.
std::vector<int> HelpCatalog::nameOrder() {
  std::vector<int> order;
  // One element more than there are screens, so that a screen number is its own index.
  std::vector<bool> listed(static_cast<size_t>(screenCount_) + 1, false);
  for (int k = 0; k < screenCount_; ++k) {
    std::array<uint8_t, helpfile::NameIndex::kEntrySize> entry{};
    blocks_.copy(header_.nameIndexPos + static_cast<uint32_t>(k) * helpfile::NameIndex::kEntrySize, entry);
    int screen = helpfile::NameIndex::screenOf(helpfile::Read16(entry, 0));
    if (screen < 1 || screen > screenCount_ || listed[static_cast<size_t>(screen)]) continue;
    listed[static_cast<size_t>(screen)] = true;
    order.push_back(screen);
  }
  for (int screen = 1; screen <= screenCount_; ++screen)
    if (!listed[static_cast<size_t>(screen)]) order.push_back(screen);
  return order;
}

// Walks the record with `at`: past the head, past the slots one by one, then past one length byte
// per line, which leaves linesAt at the first line's text.
HelpCatalog::Record HelpCatalog::recordOf(int screen) {
  auto entry = decodeAt<helpfile::ScreenEntry>(header_.screenEntryPos(screen));
  Record record;
  uint32_t at = entry.recordPos;
  record.head = decodeAt<helpfile::ScreenHead>(at);
  at += helpfile::ScreenHead::kSize;
  record.slots.reserve(record.head.slotCount);
  for (int k = 0; k < record.head.slotCount; ++k, at += helpfile::LinkSlot::kSize)
    record.slots.push_back(decodeAt<helpfile::LinkSlot>(at));
  blocks_.copy(at, std::span(record.lengths).first(record.head.lines));
  record.linesAt = at + record.head.lines;
  return record;
}

// Line `line` (from 1), stored at `at`, with the texts of the links placed
// on it in the order of the slots, as the whole screen's composition gives
// it, into `composed` (whose room serves line after line).
void HelpCatalog::composeLine(const Record& record, int line, uint32_t at, std::string& composed) {
  std::array<uint8_t, 255> stored;  // a stored line's length is one byte
  std::span<uint8_t> bytes = std::span(stored).first(record.lengths[static_cast<size_t>(line - 1)]);
  blocks_.copy(at, bytes);
  std::string_view storedText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  helpfile::ComposeLine(storedText, record.head.width, composed);
  for (const helpfile::LinkSlot& slot : record.slots) {
    // A slot with link number 0 has no link entry to look up.
    if (slot.linkNo == 0 || slot.line != line) continue;
    auto link = decodeAt<helpfile::LinkEntry>(header_.linkEntryPos(slot.linkNo));
    helpfile::PlaceLinkText(composed, slot, textAt(link.textPos, link.textLen));
  }
  // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
  // is erased. firstTextLine relies on this to tell blank lines by empty().
  composed.erase(composed.find_last_not_of(' ') + 1);
}

// Lines are stored end to end, so each line's position is the one before plus that line's stored
// length. Lengths 5, 0 and 7 put the lines at linesAt, linesAt + 5 and linesAt + 5 again. Reading
// stops at the first line wanted.
std::optional<std::pair<int, std::string>> HelpCatalog::firstLineWhere(
    int screen, const std::function<bool(std::string_view)>& wanted) {
  Record record = recordOf(screen);
  uint32_t at = record.linesAt;
  std::string text;
  for (int line = 1; line <= record.head.lines; at += record.lengths[static_cast<size_t>(line - 1)], ++line) {
    composeLine(record, line, at, text);
    if (wanted(text)) return std::pair{line, std::move(text)};
  }
  return std::nullopt;
}

std::string HelpCatalog::firstTextLine(int screen) {
  auto found = firstLineWhere(screen, [](std::string_view line) { return !line.empty(); });
  // A line found is not empty and has no trailing blanks, so it holds a non-blank character and
  // find_first_not_of cannot give npos.
  return found ? found->second.substr(found->second.find_first_not_of(' ')) : "";
}

}  // namespace view
