#pragma once
// Draws the PC's text screen in the terminal: each painting appends to a
// buffer the fewest bytes that bring the terminal from the frame it shows to
// the screen (see frame_painter.hpp), to be written at once. The screen
// stands where screen_place.hpp puts it: centred on a larger terminal, all
// rows but one on a terminal one row short. A terminal too small for that
// shows a message instead until it is large enough.
#include <string>
#include <utility>
#include <vector>

#include "host/paint/cell_look.hpp"
#include "host/paint/frame.hpp"
#include "host/paint/screen_place.hpp"
#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_size.hpp"
#include "host/paint/terminal_state.hpp"
#include "pc/bios/bios.hpp"

namespace host {

class ScreenPainter {
 public:
  ScreenPainter(const TerminalCapabilities& caps, bool monochromeAdapter);
  // Appends to `out` what brings a terminal of `size` up to date with the
  // screen; returns the cells that changed since the last painting.
  int paint(const pc::TextScreen& screen, TerminalSize size, std::string& out);
  // The same, marking in `touched` (one flag a row) each row whose cells it
  // wrote or moved.
  int paint(const pc::TextScreen& screen, TerminalSize size, std::string& out, std::vector<bool>& touched);
  // The terminal of `size` shows `screen` (another writer drew it): the
  // next painting writes only the cells that differ from it, the pen and
  // the cursor taken as unknown.
  void adopt(const pc::TextScreen& screen, TerminalSize size);
  // The terminal's contents are no longer known (resized, redrawn): the next
  // painting clears it and draws every cell.
  void forget();
  // The host's line below the PC screen (hint_line.hpp), drawn after each
  // clearing where the terminal has the row; empty: none.
  void showHintLine(std::string text) {
    hintLine_ = std::move(text);
    forget();
  }

  // The screen at the terminal's top left instead of centred.
  void placeAtTopLeft(bool topLeft) {
    topLeft_ = topLeft;
    forget();
  }
  // Where the screen stood at the last painting: terminal cells of the
  // screen's cells, and of the mouse's reports.
  const ScreenPlace& place() const { return place_; }

  // Whether Ctrl-C is a Linux program's key (then the too-small message does
  // not offer it as the way to end the run).
  void ctrlCToProgram(bool toProgram) { ctrlCToProgram_ = toProgram; }

  ColourDepth depth() const { return depth_; }

 private:
  int paintMarking(const pc::TextScreen& screen, TerminalSize size, std::string& out, std::vector<bool>* touched);
  ScreenPlace placeFor(const pc::TextScreen& screen, TerminalSize size) const;
  void startAfresh(const pc::TextScreen& screen, const ScreenPlace& place, TerminalSize size, std::string& out);
  void showTooSmall(const pc::TextScreen& screen, TerminalSize size, std::string& out);

  TerminalCapabilities caps_;
  ColourDepth depth_;
  CellLooks looks_;
  DrawnFrame frame_;
  TerminalState shown_;
  bool started_ = false;  // shown_ describes the terminal
  TerminalSize size_;
  ScreenPlace place_;
  bool topLeft_ = false;
  std::string message_;  // the too-small message on show, if any
  std::string hintLine_;
  bool ctrlCToProgram_ = false;
};

// The message a terminal too small for the screen shows.
std::string tooSmallMessage(int columnsNeeded, int rowsNeeded, int columns, int rows);

}  // namespace host
