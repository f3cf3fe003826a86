#pragma once
// The terminal model's screen as a DOS screen: its cells as code page 437
// characters and PC attributes, a window of the text screen's size on them
// (the whole screen where the child's is no larger; mirror_window.hpp where
// it is) written into the active page of video memory, and the cursor, on
// the window, set through the BIOS (INT 10h functions 01h and 02h), so that
// every DOS program (a context lookup, a screen capture) reads it as it
// reads any program's screen. Cells of the window beyond the child's screen
// are blanks.
#include <cstdint>
#include <vector>

#include "host/child_screen.hpp"
#include "host/foreground/terminal_model.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"

namespace foreground {

class ScreenMirror {
 public:
  explicit ScreenMirror(pc::Machine& machine);

  // Writes the rows the model changed, then the cursor where it moved.
  void update(TerminalModel& model);
  // The same with the rows changed given (one flag a row).
  void update(const TerminalModel& model, const std::vector<bool>& changed);
  // What it last wrote into video memory: the window's cells and the cursor.
  const pc::TextScreen& image() const { return image_; }
  // The child's whole screen as PC cells with its cursor (its rows outside
  // the window taken from the model only when asked for), and where the
  // window stands on it.
  const pc::TextScreen& whole() const;
  host::ScreenSpot window() const { return window_; }
  // The model has a new size: the whole screen is taken again from it and
  // the window kept within it, video memory left alone (a resident program
  // may be drawing there); the next update writes the window.
  void resize(const TerminalModel& model);
  // The BIOS cursor shape as it was at the start, for the program after the
  // child: a cursor the child hid shows again.
  void giveBackCursorShape();

 private:
  bool takeScreen(const TerminalModel& model, const std::vector<bool>& changed);
  void takeRow(int row) const;
  void writeRow(int row);
  void placeCursor(const TerminalModel& model);

  pc::Machine& machine_;
  bool monochrome_;
  uint16_t startShape_;    // the cursor shape the BIOS had at the start
  uint16_t visibleShape_;  // that shape, shown
  int cursorRow_ = -1;     // where the BIOS cursor was put, on the window
  int cursorColumn_ = -1;
  bool cursorShown_ = true;
  bool cursorKnown_ = false;
  const TerminalModel* model_ = nullptr;  // the model of the last update
  mutable pc::TextScreen whole_;
  mutable std::vector<bool> untaken_;  // rows of whole_ changed in the model since taken
  host::ScreenSpot window_;
  pc::TextScreen image_;
};

}  // namespace foreground
