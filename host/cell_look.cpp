/*
 * Works out once, for all 256 attributes and all 256 characters, how a PC text cell appears on the
 * terminal, so that looking up a cell is only a matter of indexing tables. The constructor takes
 * each attribute through the colour mapping to a pen and a blank flag, and of() joins these with
 * the glyph.
 */
#include "host/cell_look.hpp"

#include <curses.h>

#include "pc/script/cp437.hpp"

namespace host {

namespace {

// terminfo's ncv bits for the renditions a pen has.
constexpr int kNoColourUnderline = 2, kNoColourReverse = 4, kNoColourBlink = 8, kNoColourBold = 32;

uint8_t renditionsOf(unsigned attributes) {
  uint8_t r = 0;
  if (attributes & A_BOLD) r |= kBold;
  if (attributes & A_BLINK) r |= kBlink;
  if (attributes & A_UNDERLINE) r |= kUnderline;
  if (attributes & A_REVERSE) r |= kReverse;
  return r;
}

// Takes out the renditions whose bits are set: 10 (2 + 8) removes underline and blink. Other bits
// are ignored.
uint8_t withoutColourless(uint8_t renditions, int noColourVideo) {
  if (noColourVideo & kNoColourUnderline) renditions &= ~kUnderline;
  if (noColourVideo & kNoColourReverse) renditions &= ~kReverse;
  if (noColourVideo & kNoColourBlink) renditions &= ~kBlink;
  if (noColourVideo & kNoColourBold) renditions &= ~kBold;
  return renditions;
}

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.glyph != b.glyph || a.pen.background != b.pen.background) return false;
  // Blink, underline and reverse must still match on a blank.
  if (!showsForeground(a)) return (a.pen.renditions & ~kBold) == (b.pen.renditions & ~kBold);
  return a.pen == b.pen;
}

CellLooks::CellLooks(ColourDepth depth, bool monochromeAdapter, int noColourVideo) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    CursesLook look = cursesLook(lookOfAttribute(static_cast<uint8_t>(attribute), monochromeAdapter), depth);
    Pen& pen = pens_[static_cast<size_t>(attribute)];
    pen.renditions = renditionsOf(look.attributes);
    // Pair 0 means no colours are used, so the pen keeps -1 for both and loses no renditions. With
    // eight colours, attribute 1Fh gives pair 16, white on blue, plus bold.
    if (look.pair != 0) {
      PairColours colours = pairColours(look.pair, depth);
      pen.foreground = colours.foreground;
      pen.background = colours.background;
      pen.renditions = withoutColourless(pen.renditions, noColourVideo);
    }
    blank_[static_cast<size_t>(attribute)] = look.blank;
  }
  for (int byte = 0; byte < 256; ++byte) glyphs_[static_cast<size_t>(byte)] = pc::cp437Glyph(static_cast<uint8_t>(byte));
}

CellLook CellLooks::of(uint16_t cell) const {
  size_t attribute = cell >> 8;
  CellLook look;
  look.pen = pens_[attribute];
  // Text in its own background colour becomes a space, whatever the character byte.
  look.glyph = blank_[attribute] ? U' ' : glyphs_[cell & 0xFF];
  return look;
}

}  // namespace host
