/*
 * Works out once, in the constructor, how each of the 256 attributes and 256 character bytes
 * appears on the terminal, so that drawing a cell takes only table lookups. Attributes pass
 * through the colour mapping and become pens; looksAlike then compares finished looks by what is
 * visible.
 */
#include "host/paint/cell_look.hpp"

#include "pc/script/cp437.hpp"

namespace host {

namespace {

// The renditions among curses video attributes.
uint8_t renditionsOf(unsigned attributes) {
  uint8_t r = 0;
  for (const RenditionKind& kind : renditionKinds())
    if (attributes & kind.cursesAttribute) r |= kind.rendition;
  return r;
}

// Leaves out the renditions that ncv says cannot be shown with colours.
uint8_t withoutColourless(uint8_t renditions, int noColourVideo) {
  for (const RenditionKind& kind : renditionKinds())
    if (noColourVideo & kind.noColourBit) renditions &= static_cast<uint8_t>(~kind.rendition);
  return renditions;
}

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.glyph != b.glyph || a.pen.background != b.pen.background) return false;
  // Renditions other than bold still count, since reverse, for one, shows on a blank too.
  if (!showsForeground(a)) return (a.pen.renditions & ~kBold) == (b.pen.renditions & ~kBold);
  return a.pen == b.pen;
}

CellLooks::CellLooks(ColourDepth depth, bool monochromeAdapter, int noColourVideo) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    CursesLook look = cursesLook(lookOfAttribute(static_cast<uint8_t>(attribute), monochromeAdapter), depth);
    Pen& pen = pens_[static_cast<size_t>(attribute)];
    pen.renditions = renditionsOf(look.attributes);
    // Pair 0 means no colours: the pen keeps -1 for both and all its renditions, as noColourVideo
    // limits only coloured cells.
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
  // Cell 0x1F41 takes pen 0x1F and glyph 0x41, "A".
  size_t attribute = cell >> 8;
  CellLook look;
  look.pen = pens_[attribute];
  look.glyph = blank_[attribute] ? U' ' : glyphs_[cell & 0xFF];
  return look;
}

}  // namespace host
