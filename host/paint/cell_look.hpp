#pragma once
// What one terminal cell shows: a glyph drawn with a pen (colours and
// renditions), and the look of each PC text cell (character and attribute)
// on a terminal of a given colour depth.
#include <array>
#include <cstdint>

#include "host/paint/colours.hpp"
#include "host/paint/renditions.hpp"

namespace host {

struct Pen {
  int16_t foreground = -1;  // terminal colour number; -1 is the terminal's own colour
  int16_t background = -1;
  uint8_t renditions = 0;   // Rendition bits
  bool operator==(const Pen&) const = default;
};

struct CellLook {
  char32_t glyph = U' ';
  Pen pen;
  bool operator==(const CellLook&) const = default;
};

// A blank shows no foreground: its foreground colour and boldness are not
// seen, so a blank may be drawn with any of them.
inline bool showsForeground(const CellLook& look) { return look.glyph != U' '; }

// Whether two looks show the same on the screen.
bool looksAlike(const CellLook& a, const CellLook& b);

// The looks of PC cells: the colour mapping of colours.hpp as pens, with the
// renditions the terminal cannot show with colours left out (as ncurses does).
class CellLooks {
 public:
  CellLooks(ColourDepth depth, bool monochromeAdapter, int noColourVideo);
  CellLook of(uint16_t cell) const;

 private:
  std::array<Pen, 256> pens_{};
  std::array<bool, 256> blank_{};
  std::array<char32_t, 256> glyphs_{};
};

}  // namespace host
