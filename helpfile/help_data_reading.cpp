#include "helpfile/help_data_reading.hpp"

#include "helpfile/little_endian.hpp"

namespace helpfile {

namespace {


std::string Hex(uint64_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return out + "h";
}

// Reads areas of the file by position and size, remembering the first area
// that does not lie within it.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> file) : file_(file) {}

  bool holds(uint64_t position, uint64_t size, const std::string& what) {
    if (position + size <= file_.size()) return true;
    if (error_.empty()) {
      error_ = what + " at " + Hex(position) + " (" + std::to_string(size) + " bytes) runs past the end of the file (" +
               Hex(file_.size()) + " bytes)";
    }
    return false;
  }
  std::span<const uint8_t> bytes(uint64_t position, uint64_t size) { return file_.subspan(position, size); }
  std::string text(uint64_t position, uint64_t size) {
    auto area = bytes(position, size);
    return std::string(area.begin(), area.end());
  }
  template <typename Record>
  std::optional<Record> record(uint64_t position, const std::string& what) {
    if (!holds(position, Record::kSize, what)) return std::nullopt;
    return Record::decode(file_.subspan(position).template first<Record::kSize>());
  }
  const std::string& error() const { return error_; }
  void fail(const std::string& message) {
    if (error_.empty()) error_ = message;
  }

 private:
  std::span<const uint8_t> file_;
  std::string error_;
};

void ReadScreen(Reader& reader, const ScreenEntry& entry, int number, uint16_t linkCount,
                helpfile::HelpSource& help) {
  std::string what = "screen " + std::to_string(number);
  helpfile::ScreenSource screen;
  auto head = reader.record<ScreenHead>(entry.recordPos, what + ": the record");
  if (!head) return;
  screen.head = *head;
  uint64_t at = entry.recordPos + ScreenHead::kSize;
  for (int s = 0; s < head->slotCount; ++s, at += LinkSlot::kSize) {
    auto slot = reader.record<LinkSlot>(at, what + ": a link slot");
    if (!slot) return;
    if (slot->linkNo > linkCount) {
      reader.fail(what + ": a link slot refers to link " + std::to_string(slot->linkNo) + ", the file has " +
                  std::to_string(linkCount));
      return;
    }
    screen.slots.push_back(*slot);
  }
  if (!reader.holds(at, head->lines, what + ": the line lengths")) return;
  auto lengths = reader.bytes(at, head->lines);
  at += head->lines;
  for (uint8_t length : lengths) {
    if (!reader.holds(at, length, what + ": a text line")) return;
    screen.storedLines.push_back(reader.text(at, length));
    at += length;
  }
  if (!reader.holds(entry.namePos, entry.nameLen, what + ": the name")) return;
  screen.name = reader.text(entry.namePos, entry.nameLen);
  help.screens.push_back(std::move(screen));
}

}  // namespace

bool HasHeaderAt(std::span<const uint8_t> file, uint32_t headerPos) {
  if (uint64_t{headerPos} + FileHeader::kSize > file.size()) return false;
  return helpfile::Read16(file, headerPos + 48) == FileHeader::kMagic;
}

std::optional<BindTrailer> BoundTrailerOf(std::span<const uint8_t> file) {
  if (file.size() < BindTrailer::kSize) return std::nullopt;
  auto trailer = BindTrailer::decode(file.last<BindTrailer::kSize>());
  if (!trailer.isTrailer() || !HasHeaderAt(file, trailer.headerPos)) return std::nullopt;
  return trailer;
}

std::optional<uint32_t> LocateHelpData(std::span<const uint8_t> file) {
  if (HasHeaderAt(file, 0)) return 0;
  if (auto trailer = BoundTrailerOf(file)) return trailer->headerPos;
  return std::nullopt;
}

std::string ReadHelpSource(std::span<const uint8_t> file, uint32_t headerPos, helpfile::HelpSource& help) {
  Reader reader(file);
  auto header = reader.record<FileHeader>(headerPos, "the file header");
  if (!header) return reader.error();
  if (header->magic != FileHeader::kMagic) return "the file header has no help file mark (FCFDh at offset 48)";
  if (header->screenCount > 0x7FFF) return "the file header gives " + std::to_string(header->screenCount) + " screens";
  help = {};
  reader.holds(header->nameIndexPos, uint64_t{header->screenCount} * helpfile::NameIndex::kEntrySize, "the name index");
  for (int n = 1; n <= header->screenCount && reader.error().empty(); ++n) {
    auto entry = reader.record<ScreenEntry>(header->screenEntryPos(n), "the screen table");
    if (entry) ReadScreen(reader, *entry, n, header->linkCount, help);
  }
  for (int l = 1; l <= header->linkCount && reader.error().empty(); ++l) {
    auto entry = reader.record<LinkEntry>(header->linkEntryPos(l), "the link table");
    if (!entry || !reader.holds(entry->textPos, entry->textLen, "link " + std::to_string(l) + ": the text")) break;
    help.links.push_back({entry->target, reader.text(entry->textPos, entry->textLen)});
  }
  return reader.error();
}

}  // namespace helpfile
