#pragma once
// PC text attributes as terminal colours: background x 16 + foreground,
// bit 7 blink. Colour adapters show 16 foregrounds and 8 backgrounds with
// blink; monochrome adapters show normal, intense, underlined, reverse and
// invisible text.
#include <cstdint>

#include "pc/core/config.hpp"

namespace host {

// What the terminal can show.
enum class ColourDepth : uint8_t {
  None,     // no colours: bold and reverse only
  Eight,    // 8 colours; bright foregrounds as bold
  Sixteen,  // 16 colours (and enough pairs for 16 x 8)
};

// A cell's look in PC terms: colours 0-15 (foreground) and 0-7 (background).
struct PcLook {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool blink = false;
  bool underline = false;
  bool operator==(const PcLook&) const = default;
};

PcLook lookOfAttribute(uint8_t attribute, bool monochromeAdapter);

// The ncurses colour pair and video attributes (A_BOLD, A_BLINK ...) of a look.
// A look whose text cannot be seen (foreground the background colour) is drawn
// as blanks: blank says so.
struct CursesLook {
  short pair = 0;
  unsigned attributes = 0;
  bool blank = false;
  bool operator==(const CursesLook&) const = default;
};

CursesLook cursesLook(const PcLook& look, ColourDepth depth);

// The pairs cursesLook uses: for each, its ncurses foreground and background.
struct PairColours {
  short foreground;
  short background;
};
// Pair numbers run from 1 to pairCount(depth); pairColours gives each one.
int pairCount(ColourDepth depth);
PairColours pairColours(short pair, ColourDepth depth);

// The deepest colour mode a terminal with these many colours and pairs offers.
ColourDepth depthFor(bool hasColours, int colours, int pairs);

}  // namespace host

namespace host {

// Adapters whose text mode reads attributes as the monochrome adapter does.
bool monochromeAttributes(pc::Display display);

}  // namespace host
