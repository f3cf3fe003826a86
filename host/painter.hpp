#pragma once
// Draws the PC's text screen in the terminal (ncurses' stdscr), writing only
// the cells that changed since the last drawing. A terminal too small for the
// screen shows a message instead until it is large enough.
#include <string>

#include "host/colours.hpp"
#include "host/frame.hpp"
#include "pc/bios/bios.hpp"

namespace host {

class ScreenPainter {
 public:
  ScreenPainter(ColourDepth depth, bool monochromeAdapter) : depth_(depth), monochrome_(monochromeAdapter) {}
  // Brings the terminal up to date with the screen; returns the cells written.
  int paint(const pc::TextScreen& screen);
  // The terminal's contents are no longer known (resized, redrawn).
  void forget() { frame_.forget(); }

 private:
  void drawCell(int row, int column, uint16_t cell);
  void drawCursor(const pc::TextScreen& screen);
  void showTooSmall(const pc::TextScreen& screen);

  ColourDepth depth_;
  bool monochrome_;
  DrawnFrame frame_;
  std::string message_;  // the too-small message on show, if any
};

// The message a terminal too small for the screen shows.
std::string tooSmallMessage(int columnsNeeded, int rowsNeeded, int columns, int rows);

}  // namespace host
