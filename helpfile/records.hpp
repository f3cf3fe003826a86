#pragma once
// The records of a help file and of a bound viewer program, with their byte
// layouts. Each record decodes from and encodes to its exact bytes; nothing
// is overlaid on file bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helpfile {

// 0 for a stand-alone help file, 1 for help data bound into a viewer program.
enum FileType : int16_t { kStandAlone = 0, kBound = 1 };

constexpr size_t kBannerSize = 43;
constexpr uint8_t kEndOfText = 0x1A;

// At the help data's first byte.
struct FileHeader {
  static constexpr size_t kSize = 66;
  static constexpr uint16_t kMagic = 0xFDFC;

  std::array<uint8_t, kBannerSize> banner{};
  uint16_t version = 100;
  uint16_t reserved = 0;
  uint16_t magic = kMagic;
  uint16_t screenCount = 0;  // compared against screen numbers as signed
  uint16_t linkCount = 0;
  uint32_t nameIndexPos = 0;
  uint32_t screenTablePos = 0;
  uint32_t linkTablePos = 0;

  static FileHeader decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;

  // Where the table entries of screen N, link L and name index entry K lie.
  uint32_t screenEntryPos(int screen) const;
  uint32_t linkEntryPos(int link) const;
  uint32_t nameIndexEntryPos(int entry) const;
};

// The last bytes of a bound viewer program.
struct BindTrailer {
  static constexpr size_t kSize = 52;
  static constexpr uint16_t kSignature = 0xFCFB;

  uint16_t signature = kSignature;
  uint32_t headerPos = 0;  // also the length of the program in front of the data
  uint16_t hotKey = 0;     // low byte scan code, high byte shift-state mask
  std::array<uint8_t, kBannerSize> hotKeyName{};

  bool isTrailer() const { return signature == kSignature; }
  static BindTrailer decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;
};

// One entry of the screen table.
struct ScreenEntry {
  static constexpr size_t kSize = 10;
  uint32_t recordPos = 0;
  uint32_t namePos = 0;
  uint16_t nameLen = 0;

  static ScreenEntry decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;
};

// One entry of the link table.
struct LinkEntry {
  static constexpr size_t kSize = 8;
  uint16_t target = 0;  // screen number, from 1
  uint32_t textPos = 0;
  uint16_t textLen = 0;

  static LinkEntry decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;
};

// The fixed part at the start of a screen's record.
struct ScreenHead {
  static constexpr size_t kSize = 11;
  uint8_t left = 1;
  uint8_t top = 1;
  uint8_t width = 0;  // text columns inside the border
  uint8_t lines = 0;  // text lines inside the border
  int16_t boxType = 1;  // |boxType| is the box; negative: with a shadow
  uint8_t boxColor = 0;
  uint8_t textColor = 0;
  uint8_t linkColor = 0;
  uint8_t slotCount = 0;
  uint8_t autoLink = 0;

  bool operator==(const ScreenHead&) const = default;
  static ScreenHead decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;
};

// A link placed on a screen. Its first word is line * 256 + column.
struct LinkSlot {
  static constexpr size_t kSize = 4;
  uint8_t column = 0;  // from 1, within the window's text
  uint8_t line = 0;    // from 1
  uint16_t linkNo = 0; // link table entry, from 1; 0: an empty slot

  uint16_t position() const { return static_cast<uint16_t>(line << 8 | column); }
  static LinkSlot decode(std::span<const uint8_t, kSize> bytes);
  std::array<uint8_t, kSize> encode() const;
};

// A screen's record: head, slots, line lengths, then the stored lines.
struct ScreenRecord {
  ScreenHead head;
  std::vector<LinkSlot> slots;       // head.slotCount of them
  std::vector<uint8_t> lineLengths;  // head.lines of them
  std::vector<std::string> lines;    // the stored bytes of each line

  // The record's bytes, the parts written as they stand.
  std::vector<uint8_t> encode() const;
};

// The screens in the order of their names: each entry is a screen number
// minus one.
struct NameIndex {
  static constexpr size_t kEntrySize = 2;
  std::vector<uint16_t> entries;

  static uint16_t screenOf(uint16_t entry) { return static_cast<uint16_t>(entry + 1); }
  // Sorts the screens 1..names.size() by their names.
  static NameIndex sorted(const std::vector<std::string>& names);
  std::vector<uint8_t> encode() const;
};

// Orders two screen names: byte by byte as unsigned values, a name that is
// the beginning of the other first. Negative, 0 or positive.
int CompareScreenNames(std::string_view a, std::string_view b);

}  // namespace helpfile
