/*
 * Turns a libvterm cell into the two bytes of a PC text cell. PcAttribute passes the pen's colours
 * through PcColour, which maps the 16 ANSI colours by table and sends the rest to NearestPcColour,
 * then packs the results with the intensity and blink bits. PcCharacter asks the code page table
 * first and the list of near glyphs second. Nothing here keeps state, so the calls may come in any
 * order.
 */
#include "host/foreground/cell_attributes.hpp"

#include <array>
#include <limits>

#include "pc/script/cp437.hpp"

namespace foreground {

namespace {

struct Rgb {
  int red, green, blue;
};

// The 16 colours of a VGA text screen, in PC order.
constexpr std::array<Rgb, 16> kPcPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to PC order.
constexpr std::array<uint8_t, 8> kAnsiToPc{0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kIntense = 0x08;
constexpr uint8_t kBlink = 0x80;

// Colour 16-255 of the xterm palette: a 6 x 6 x 6 cube, then 24 greys.
Rgb PaletteColour(uint8_t index) {
  if (index >= 232) {
    int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  static constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
  // Index must be 16 or more here, which PcColour sees to: a lower one would make cube negative
  // and read outside kLevels. Index 208 gives cube 192, so levels 5, 2 and 0: 255, 135, 0.
  int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// Characters without a glyph of their own that have a near one.
struct NearGlyph {
  char32_t character;
  uint8_t byte;
};
constexpr std::array kNearGlyphs{
    NearGlyph{U'\u2018', '\''}, NearGlyph{U'\u2019', '\''}, NearGlyph{U'\u201C', '"'},
    NearGlyph{U'\u201D', '"'},  NearGlyph{U'\u2010', '-'},  NearGlyph{U'\u2013', '-'},
    NearGlyph{U'\u2014', '-'},  NearGlyph{U'\u2212', '-'},  NearGlyph{U'\u2026', '.'},
    NearGlyph{U'\u00A9', 'c'},  NearGlyph{U'\u00AE', 'R'},  NearGlyph{U'\u2192', 0x1A},
    NearGlyph{U'\u2501', 0xC4}, NearGlyph{U'\u2503', 0xB3}, NearGlyph{U'\u256D', 0xDA},
    NearGlyph{U'\u256E', 0xBF}, NearGlyph{U'\u256F', 0xD9}, NearGlyph{U'\u2570', 0xC0},
    NearGlyph{U'\u250F', 0xDA}, NearGlyph{U'\u2513', 0xBF}, NearGlyph{U'\u2517', 0xC0},
    NearGlyph{U'\u251B', 0xD9}, NearGlyph{U'\u2523', 0xC3}, NearGlyph{U'\u252B', 0xB4},
    NearGlyph{U'\u2533', 0xC2}, NearGlyph{U'\u253B', 0xC1}, NearGlyph{U'\u254B', 0xC5},
    NearGlyph{U'\u2022', 0x07}, NearGlyph{U'\u25CF', 0x07}, NearGlyph{U'\u2714', 0xFB},
    NearGlyph{U'\u00D7', 'x'},  NearGlyph{U'\u2039', '<'},  NearGlyph{U'\u203A', '>'},
};

uint8_t PcMonochromeAttribute(const VTermScreenCell& cell) {
  // Reverse wins over underline, and the cell's colours are not looked at. Bold reverse gives
  // 0x78.
  uint8_t attribute = cell.attrs.reverse ? 0x70 : (cell.attrs.underline ? 0x01 : kLightGrey);
  if (cell.attrs.bold) attribute |= kIntense;
  if (cell.attrs.blink) attribute |= kBlink;
  return attribute;
}

}  // namespace

uint8_t NearestPcColour(uint8_t red, uint8_t green, uint8_t blue) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    int dr = red - kPcPalette[i].red, dg = green - kPcPalette[i].green, db = blue - kPcPalette[i].blue;
    int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so of two equally near colours the one with the lower number stays.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

int PcColour(const VTermColor& colour) {
  // Tested before the type, because a default colour also carries the RGB or indexed type and
  // would pass for an explicit one.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_RGB(&colour)) return NearestPcColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
  uint8_t index = colour.indexed.idx;
  // Only the low three bits change order; bit 3 means bright in both. Index 9, bright red, gives 4
  // | 8 = 12.
  if (index < 16) return kAnsiToPc[index & 7] | (index & 8);
  Rgb rgb = PaletteColour(index);
  return NearestPcColour(static_cast<uint8_t>(rgb.red), static_cast<uint8_t>(rgb.green),
                         static_cast<uint8_t>(rgb.blue));
}

uint8_t PcAttribute(const VTermScreenCell& cell, bool monochrome) {
  if (monochrome) return PcMonochromeAttribute(cell);
  int fg = PcColour(cell.fg);
  int bg = PcColour(cell.bg);
  uint8_t foreground = fg < 0 ? kLightGrey : static_cast<uint8_t>(fg);
  uint8_t background = bg < 0 ? 0 : static_cast<uint8_t>(bg);
  // Swapped after the defaults are filled in, so a default pen reversed becomes black on light
  // grey, 0x70. Bold comes after the swap, so that it brightens the colour that ends up in front.
  if (cell.attrs.reverse) std::swap(foreground, background);
  if (cell.attrs.bold) foreground |= kIntense;
  // The mask keeps bit 7 free for blink: background 12 with foreground 15 gives 0x4F.
  uint8_t attribute = static_cast<uint8_t>((background & 0x07) << 4 | foreground);
  if (cell.attrs.blink) attribute |= kBlink;
  return attribute;
}

uint8_t PcCharacter(uint32_t character) {
  // A 0 counts as not found, so byte 0 is never returned.
  if (uint8_t byte = pc::cp437ByteFor(character)) return byte;
  for (const NearGlyph& g : kNearGlyphs)
    if (g.character == character) return g.byte;
  return ' ';
}

}  // namespace foreground
