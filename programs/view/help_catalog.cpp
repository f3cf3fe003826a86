/*
 * Loads the help data of an open file into memory and answers all later questions from that copy.
 * Read first settles the header, the base position and the bytes, then builds the names and last
 * their order, which is sized by the names. Positions in the records count from the start of the
 * file, so the readers go through bytesAt, which takes base_ off. Screen text is not kept:
 * textLines composes it again from the screen's record on each call.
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
  // A file shorter than a trailer cannot end with one, and the unsigned subtraction below would
  // wrap around.
  if (length < helpfile::BindTrailer::kSize) return 0;
  std::array<uint8_t, helpfile::BindTrailer::kSize> bytes{};
  files.seek(handle, length - static_cast<uint32_t>(bytes.size()), error);
  if (error == 0) files.read(handle, bytes, error);
  helpfile::BindTrailer trailer = helpfile::BindTrailer::decode(bytes);
  // A headerPos at or past the end counts as no trailer, so length - base_ in Read cannot wrap.
  // With a length of 50,000, a headerPos of 42,000 leaves 8,000 bytes to load, while 60,000 gives
  // 0 and the whole file is taken.
  return trailer.isTrailer() && trailer.headerPos < length ? trailer.headerPos : 0;
}

std::string WithoutTrailingBlanks(std::string line) {
  // On a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

HelpCatalog HelpCatalog::Read(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                              int16_t& error) {
  HelpCatalog catalog;
  catalog.header_ = header;
  error = 0;
  uint32_t length = files.length(handle, error);
  if (error == 0) catalog.base_ = DataStart(files, handle, length, error);
  // DataStart may have left the file at its trailer, so the position is set again before the one
  // large read.
  if (error == 0) files.seek(handle, catalog.base_, error);
  if (error == 0) {
    catalog.bytes_.resize(length - catalog.base_);
    // DosFiles reads in pieces of its transfer area; a short read is an error.
    files.read(handle, catalog.bytes_, error);
  }
  // Both run after an error too: bytesAt gives zeros for what was not loaded, and names_ still
  // gets an entry for each screen the header counts.
  catalog.readNames();
  catalog.readNameOrder();
  return catalog;
}

std::vector<uint8_t> HelpCatalog::bytesAt(uint32_t position, size_t count) const {
  std::vector<uint8_t> bytes(count, 0);
  // A position before the loaded data would wrap in the subtraction below, so it gives zeros like
  // one past the end.
  if (position < base_) return bytes;
  uint64_t from = position - base_;
  for (size_t k = 0; k < count && from + k < bytes_.size(); ++k) bytes[k] = bytes_[from + k];
  return bytes;
}

std::string HelpCatalog::textAt(uint32_t position, size_t count) const {
  std::vector<uint8_t> bytes = bytesAt(position, count);
  return std::string(bytes.begin(), bytes.end());
}

void HelpCatalog::readNames() {
  // A stored count above 32,767 turns negative here, and the loop then adds no names.
  int count = static_cast<int16_t>(header_.screenCount);
  for (int screen = 1; screen <= count; ++screen) {
    std::vector<uint8_t> entry = bytesAt(header_.screenEntryPos(screen), helpfile::ScreenEntry::kSize);
    auto decoded = helpfile::ScreenEntry::decode(std::span<const uint8_t, helpfile::ScreenEntry::kSize>(entry));
    // Names are added in screen order, which name() relies on when it looks at screen - 1.
    names_.push_back(textAt(decoded.namePos, decoded.nameLen));
  }
}

void HelpCatalog::readNameOrder() {
  // One slot more than there are screens, so that the vector is indexed by the screen number
  // itself; slot 0 stays unused.
  std::vector<bool> listed(names_.size() + 1, false);
  std::vector<uint8_t> index = bytesAt(header_.nameIndexPos, names_.size() * helpfile::NameIndex::kEntrySize);
  for (size_t k = 0; k < names_.size(); ++k) {
    int screen = helpfile::NameIndex::screenOf(helpfile::Read16(index, k * helpfile::NameIndex::kEntrySize));
    // Numbers out of range and repeats are dropped, and the loop below adds what is missing. With
    // three screens, an index of 3, 3, 9 leaves 3, and then 1 and 2 follow.
    if (screen < 1 || screen > screenCount() || listed[static_cast<size_t>(screen)]) continue;
    listed[static_cast<size_t>(screen)] = true;
    nameOrder_.push_back(screen);
  }
  for (int screen = 1; screen <= screenCount(); ++screen)
    if (!listed[static_cast<size_t>(screen)]) nameOrder_.push_back(screen);
}

// The record as ReadScreenRecord reads it: head, slots, line lengths, lines.
std::vector<std::string> HelpCatalog::textLines(int screen) const {
  std::vector<uint8_t> entryBytes = bytesAt(header_.screenEntryPos(screen), helpfile::ScreenEntry::kSize);
  auto entry = helpfile::ScreenEntry::decode(std::span<const uint8_t, helpfile::ScreenEntry::kSize>(entryBytes));
  // The parts of a record have no positions of their own: at must pass over each one by its exact
  // size to reach the next.
  uint32_t at = entry.recordPos;
  std::vector<uint8_t> headBytes = bytesAt(at, helpfile::ScreenHead::kSize);
  auto head = helpfile::ScreenHead::decode(std::span<const uint8_t, helpfile::ScreenHead::kSize>(headBytes));
  at += helpfile::ScreenHead::kSize;
  std::vector<helpfile::LinkSlot> slots;
  for (int k = 0; k < head.slotCount; ++k, at += helpfile::LinkSlot::kSize) {
    std::vector<uint8_t> slot = bytesAt(at, helpfile::LinkSlot::kSize);
    slots.push_back(helpfile::LinkSlot::decode(std::span<const uint8_t, helpfile::LinkSlot::kSize>(slot)));
  }
  std::vector<uint8_t> lengths = bytesAt(at, head.lines);
  at += head.lines;
  std::vector<std::string> lines;
  for (uint8_t length : lengths) {
    lines.push_back(helpfile::ComposeLine(textAt(at, length), head.width));
    // The step is the stored length, not the length of the composed line.
    at += length;
  }
  // Link texts go in after all lines are composed, as PlaceLinkText works on the whole set. Slots
  // with link number 0 have no entry to fetch.
  for (const helpfile::LinkSlot& slot : slots) {
    if (slot.linkNo == 0) continue;
    std::vector<uint8_t> linkBytes = bytesAt(header_.linkEntryPos(slot.linkNo), helpfile::LinkEntry::kSize);
    auto link = helpfile::LinkEntry::decode(std::span<const uint8_t, helpfile::LinkEntry::kSize>(linkBytes));
    helpfile::PlaceLinkText(lines, slot, textAt(link.textPos, link.textLen));
  }
  // Blanks are cut last, so that PlaceLinkText gets the lines just as ComposeLine built them.
  for (std::string& line : lines) line = WithoutTrailingBlanks(std::move(line));
  return lines;
}

std::string HelpCatalog::firstTextLine(int screen) const {
  for (const std::string& line : textLines(screen)) {
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
  }
  return {};
}

}  // namespace view
