#include "host/paint/colours.hpp"

#include <curses.h>

#include <array>

namespace host {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// ncurses colour numbers.
constexpr std::array<short, 8> kCursesColour{COLOR_BLACK, COLOR_BLUE, COLOR_GREEN,   COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr uint8_t kGrey = 7, kWhite = 15, kBlack = 0;

// The monochrome adapter knows a few attribute patterns: black on grey is
// reverse, black on black invisible, blue on black underlined; everything
// else is normal. Bit 3 is intensity, bit 7 blink.
PcLook monochromeLook(uint8_t attribute) {
  uint8_t fg = attribute & 0x07;
  uint8_t bg = (attribute >> 4) & 0x07;
  bool intense = attribute & 0x08;
  PcLook look;
  look.blink = attribute & 0x80;
  if (fg == 0 && bg == 7) {
    look.foreground = intense ? 8 : kBlack;
    look.background = kGrey;
  } else if (fg == 0 && bg == 0) {
    look.foreground = kBlack;
    look.background = kBlack;
  } else {
    look.foreground = intense ? kWhite : kGrey;
    look.background = kBlack;
    look.underline = fg == 1 && bg == 0;
  }
  return look;
}

int columnsOfPairs(ColourDepth depth) { return depth == ColourDepth::Sixteen ? 16 : 8; }

short pairNumber(uint8_t fg, uint8_t bg, ColourDepth depth) {
  return static_cast<short>(1 + bg * columnsOfPairs(depth) + fg);
}

}  // namespace

PcLook lookOfAttribute(uint8_t attribute, bool monochromeAdapter) {
  if (monochromeAdapter) return monochromeLook(attribute);
  PcLook look;
  look.foreground = attribute & 0x0F;
  look.background = (attribute >> 4) & 0x07;
  look.blink = attribute & 0x80;
  return look;
}

CursesLook cursesLook(const PcLook& look, ColourDepth depth) {
  CursesLook c;
  if (look.blink) c.attributes |= A_BLINK;
  if (look.underline) c.attributes |= A_UNDERLINE;
  uint8_t fg = look.foreground;
  if (fg == look.background) {
    c.blank = true;
    c.attributes &= ~static_cast<unsigned>(A_UNDERLINE);
    fg = look.background == kBlack ? kGrey : kBlack;
  } else if (depth != ColourDepth::Sixteen && fg >= 8) {
    c.attributes |= A_BOLD;
    fg &= 7;
    // Eight colours offer 63 pairs besides the terminal's own: bright white
    // on grey, the one left out, is drawn black on grey.
    if (fg == kGrey && look.background == kGrey) fg = kBlack;
  }
  if (depth == ColourDepth::None) {
    if (look.background >= kGrey) c.attributes |= A_REVERSE;
    return c;
  }
  c.pair = pairNumber(fg, look.background, depth);
  return c;
}

int pairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen: return 16 * 8;
    case ColourDepth::Eight: return 8 * 8 - 1;
    case ColourDepth::None: break;
  }
  return 0;
}

PairColours pairColours(short pair, ColourDepth depth) {
  int index = pair - 1;
  int columns = columnsOfPairs(depth);
  int fg = index % columns;
  int bg = index / columns;
  short foreground = static_cast<short>(kCursesColour[static_cast<size_t>(fg & 7)] + (fg & 8));
  return {foreground, kCursesColour[static_cast<size_t>(bg)]};
}

ColourDepth depthFor(bool hasColours, int colours, int pairs) {
  if (!hasColours) return ColourDepth::None;
  if (colours >= 16 && pairs > pairCount(ColourDepth::Sixteen)) return ColourDepth::Sixteen;
  if (colours >= 8 && pairs > pairCount(ColourDepth::Eight)) return ColourDepth::Eight;
  return ColourDepth::None;
}

}  // namespace host

namespace host {

bool monochromeAttributes(pc::Display display) {
  switch (display) {
    case pc::Display::Monochrome:
    case pc::Display::Hercules:
    case pc::Display::EgaMonochrome:
    case pc::Display::VgaMonochrome:
      return true;
    default:
      return false;
  }
}

}  // namespace host
