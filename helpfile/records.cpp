/*
 * Converts help file records between structs and their exact bytes, field by field at fixed
 * little-endian offsets, so the host's padding and byte order do not matter. Where a record has
 * both encode and decode, their offsets must change together. The position functions take numbers
 * counted from 1, while name index entries hold screen numbers counted from 0. CompareScreenNames
 * fixes the order that NameIndex::sorted builds and that a bisection over the index relies on.
 */
#include "helpfile/records.hpp"

#include <algorithm>
#include <numeric>

#include "helpfile/little_endian.hpp"

namespace helpfile {

FileHeader FileHeader::decode(std::span<const uint8_t, kSize> b) {
  FileHeader h;
  std::copy_n(b.begin(), kBannerSize, h.banner.begin());
  h.version = Read16(b, 44);
  h.reserved = Read16(b, 46);
  h.magic = Read16(b, 48);
  h.screenCount = Read16(b, 50);
  h.linkCount = Read16(b, 52);
  h.nameIndexPos = Read32(b, 54);
  h.screenTablePos = Read32(b, 58);
  h.linkTablePos = Read32(b, 62);
  return h;
}

std::array<uint8_t, FileHeader::kSize> FileHeader::encode() const {
  std::array<uint8_t, kSize> b{};
  std::copy(banner.begin(), banner.end(), b.begin());
  // The banner fills bytes 0 to 42, so the end-of-text mark takes byte 43, just ahead of the
  // version at 44; DOS's TYPE stops there when it shows the file.
  b[43] = kEndOfText;
  Write16(b, 44, version);
  Write16(b, 46, reserved);
  Write16(b, 48, magic);
  Write16(b, 50, screenCount);
  Write16(b, 52, linkCount);
  Write32(b, 54, nameIndexPos);
  Write32(b, 58, screenTablePos);
  Write32(b, 62, linkTablePos);
  return b;
}

// Screen 1 is the table's first entry: with the table at 1000, screen 3 lies at 1000 + 10 * 2 =
// 1020. The number is not checked, so it must be at least 1.
uint32_t FileHeader::screenEntryPos(int screen) const {
  return screenTablePos + static_cast<uint32_t>(ScreenEntry::kSize * (screen - 1));
}

uint32_t FileHeader::linkEntryPos(int link) const {
  return linkTablePos + static_cast<uint32_t>(LinkEntry::kSize * (link - 1));
}

uint32_t FileHeader::nameIndexEntryPos(int entry) const {
  return nameIndexPos + static_cast<uint32_t>(NameIndex::kEntrySize * (entry - 1));
}

// Decodes whatever bytes it is given; isTrailer must hold before the other fields mean anything.
BindTrailer BindTrailer::decode(std::span<const uint8_t, kSize> b) {
  BindTrailer t;
  t.signature = Read16(b, 0);
  t.headerPos = Read32(b, 2);
  t.hotKey = Read16(b, 6);
  std::copy_n(b.begin() + 8, kBannerSize, t.hotKeyName.begin());
  return t;
}

std::array<uint8_t, BindTrailer::kSize> BindTrailer::encode() const {
  std::array<uint8_t, kSize> b{};
  Write16(b, 0, signature);
  Write32(b, 2, headerPos);
  Write16(b, 6, hotKey);
  std::copy(hotKeyName.begin(), hotKeyName.end(), b.begin() + 8);
  b[51] = kEndOfText;
  return b;
}

ScreenEntry ScreenEntry::decode(std::span<const uint8_t, kSize> b) {
  return {Read32(b, 0), Read32(b, 4), Read16(b, 8)};
}

std::array<uint8_t, ScreenEntry::kSize> ScreenEntry::encode() const {
  std::array<uint8_t, kSize> b{};
  Write32(b, 0, recordPos);
  Write32(b, 4, namePos);
  Write16(b, 8, nameLen);
  return b;
}

LinkEntry LinkEntry::decode(std::span<const uint8_t, kSize> b) {
  return {Read16(b, 0), Read32(b, 2), Read16(b, 6)};
}

std::array<uint8_t, LinkEntry::kSize> LinkEntry::encode() const {
  std::array<uint8_t, kSize> b{};
  Write16(b, 0, target);
  Write32(b, 2, textPos);
  Write16(b, 6, textLen);
  return b;
}

ScreenHead ScreenHead::decode(std::span<const uint8_t, kSize> b) {
  ScreenHead h;
  h.left = b[0];
  h.top = b[1];
  h.width = b[2];
  h.lines = b[3];
  h.boxType = static_cast<int16_t>(Read16(b, 4));
  h.boxColor = b[6];
  h.textColor = b[7];
  h.linkColor = b[8];
  h.slotCount = b[9];
  h.autoLink = b[10];
  return h;
}

std::array<uint8_t, ScreenHead::kSize> ScreenHead::encode() const {
  // The two zeros hold the place of boxType, which takes two bytes and is written next; -2 goes
  // out as FE FF, and decode's signed cast brings it back.
  std::array<uint8_t, kSize> b{left, top, width, lines, 0, 0, boxColor, textColor, linkColor, slotCount, autoLink};
  Write16(b, 4, static_cast<uint16_t>(boxType));
  return b;
}

LinkSlot LinkSlot::decode(std::span<const uint8_t, kSize> b) {
  uint16_t position = Read16(b, 0);
  return {static_cast<uint8_t>(position & 0xFF), static_cast<uint8_t>(position >> 8), Read16(b, 2)};
}

std::array<uint8_t, LinkSlot::kSize> LinkSlot::encode() const {
  std::array<uint8_t, kSize> b{};
  Write16(b, 0, position());
  Write16(b, 2, linkNo);
  return b;
}

std::vector<uint8_t> ScreenRecord::encode() const {
  std::vector<uint8_t> b;
  auto headBytes = head.encode();
  b.insert(b.end(), headBytes.begin(), headBytes.end());
  for (const LinkSlot& slot : slots) {
    auto slotBytes = slot.encode();
    b.insert(b.end(), slotBytes.begin(), slotBytes.end());
  }
  b.insert(b.end(), lineLengths.begin(), lineLengths.end());
  // The lines follow one another without separators, so only lineLengths tells where each ends.
  for (const std::string& line : lines) b.insert(b.end(), line.begin(), line.end());
  return b;
}

int CompareScreenNames(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Without the casts, bytes above 127 would count as negative where char is signed and sort
    // before the letters.
    int difference = static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    if (difference != 0) return difference;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

NameIndex NameIndex::sorted(const std::vector<std::string>& names) {
  NameIndex index;
  index.entries.resize(names.size());
  std::iota(index.entries.begin(), index.entries.end(), uint16_t{0});
  // Equal names keep their screen order because the sort is stable. The names MENU, ABOUT, HELP
  // give the entries 1, 2, 0.
  std::stable_sort(index.entries.begin(), index.entries.end(),
                   [&](uint16_t x, uint16_t y) { return CompareScreenNames(names[x], names[y]) < 0; });
  return index;
}

std::vector<uint8_t> NameIndex::encode() const {
  std::vector<uint8_t> b(entries.size() * kEntrySize);
  for (size_t k = 0; k < entries.size(); ++k) Write16(b, k * kEntrySize, entries[k]);
  return b;
}

}  // namespace helpfile
