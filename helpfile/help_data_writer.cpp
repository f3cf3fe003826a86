/*
 * Lays help data out front to back and fills in last what is known only at the end. WriteHelpData
 * reserves the header's bytes, then takes each block's position from the output's size just before
 * appending it, so a position must be captured ahead of its append. The tables come after the
 * records, names and texts they point to, and the finished header is copied over the reserved
 * bytes. BindHelpData puts the same data behind a program and closes with a trailer.
 */
#include "helpfile/help_data_writer.hpp"

#include <algorithm>

namespace helpfile {

namespace {

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void Append(std::vector<uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

ScreenRecord RecordOf(const ScreenSource& screen) {
  ScreenRecord record{screen.head, screen.slots, {}, screen.storedLines};
  // Both counts come from the vectors and overwrite whatever the source's head holds. Counts and
  // line lengths are one byte each in the file, so none may exceed 255.
  record.head.slotCount = static_cast<uint8_t>(screen.slots.size());
  record.head.lines = static_cast<uint8_t>(screen.storedLines.size());
  for (const std::string& line : screen.storedLines) record.lineLengths.push_back(static_cast<uint8_t>(line.size()));
  return record;
}

std::array<uint8_t, kBannerSize> Padded(std::string_view text) {
  std::array<uint8_t, kBannerSize> field;
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

}  // namespace

std::array<uint8_t, kBannerSize> Banner() { return Padded("Tarvix hypertext help file"); }

std::vector<uint8_t> WriteHelpData(const HelpSource& help, uint32_t start) {
  // Positions include start: the first screen record lies at 66 when start is 0, and at 1066
  // behind a program of 1000 bytes.
  auto here = [&](const std::vector<uint8_t>& out) { return start + static_cast<uint32_t>(out.size()); };
  std::vector<uint8_t> out(FileHeader::kSize);
  FileHeader header;
  header.banner = Banner();
  header.screenCount = static_cast<uint16_t>(help.screens.size());
  header.linkCount = static_cast<uint16_t>(help.links.size());

  std::vector<ScreenEntry> entries;
  for (const ScreenSource& screen : help.screens) {
    entries.push_back({here(out), 0, static_cast<uint16_t>(screen.name.size())});
    Append(out, RecordOf(screen).encode());
  }
  std::vector<std::string> names;
  for (size_t n = 0; n < help.screens.size(); ++n) {
    entries[n].namePos = here(out);
    Append(out, help.screens[n].name);
    names.push_back(help.screens[n].name);
  }
  header.nameIndexPos = here(out);
  Append(out, NameIndex::sorted(names).encode());
  header.screenTablePos = here(out);
  for (const ScreenEntry& entry : entries) Append(out, entry.encode());

  std::vector<LinkEntry> links;
  for (const LinkSource& link : help.links) {
    links.push_back({link.target, here(out), static_cast<uint16_t>(link.text.size())});
    Append(out, link.text);
  }
  header.linkTablePos = here(out);
  for (const LinkEntry& link : links) Append(out, link.encode());

  auto headerBytes = header.encode();
  std::copy(headerBytes.begin(), headerBytes.end(), out.begin());
  return out;
}

std::vector<uint8_t> BindHelpData(std::span<const uint8_t> program, const HelpSource& help, uint16_t hotKey,
                                  std::string_view hotKeyName) {
  std::vector<uint8_t> out(program.begin(), program.end());
  BindTrailer trailer;
  // The program's length serves twice, as the base of the data's positions and as the trailer's
  // pointer to the header; the two must agree.
  trailer.headerPos = static_cast<uint32_t>(program.size());
  trailer.hotKey = hotKey;
  trailer.hotKeyName = hotKeyName.empty() ? Banner() : Padded(hotKeyName);
  Append(out, WriteHelpData(help, trailer.headerPos));
  Append(out, trailer.encode());
  return out;
}

}  // namespace helpfile
