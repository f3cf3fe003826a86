#pragma once
// The terminal model's screen as a DOS screen: its cells written into the
// active page of video memory as code page 437 characters and PC attributes,
// its cursor set through the BIOS (INT 10h functions 01h and 02h), so that
// every DOS program (a context lookup, a screen capture) reads it as it reads
// any program's screen.
#include <cstdint>
#include <vector>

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
  // What it last wrote: the cells of the screen and the cursor.
  const pc::TextScreen& image() const { return image_; }
  // The BIOS cursor shape as it was at the start, for the program after the
  // child: a cursor the child hid shows again.
  void giveBackCursorShape();

 private:
  void writeRow(const TerminalModel& model, int row);
  void placeCursor(const TerminalModel& model);

  pc::Machine& machine_;
  bool monochrome_;
  uint16_t startShape_;    // the cursor shape the BIOS had at the start
  uint16_t visibleShape_;  // that shape, shown
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  bool cursorShown_ = true;
  bool cursorKnown_ = false;
  pc::TextScreen image_;
};

}  // namespace foreground
