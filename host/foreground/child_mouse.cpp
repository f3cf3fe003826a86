#include "host/foreground/child_mouse.hpp"

#include <curses.h>

namespace foreground {

namespace {

struct Button {
  mmask_t pressed;
  mmask_t released;
  int number;  // libvterm's: 1 left, 2 middle, 3 right, 4 and 5 the wheel
};

constexpr Button kButtons[] = {
    {BUTTON1_PRESSED, BUTTON1_RELEASED, 1},
    {BUTTON2_PRESSED, BUTTON2_RELEASED, 2},
    {BUTTON3_PRESSED, BUTTON3_RELEASED, 3},
    {BUTTON4_PRESSED, 0, 4},
    {BUTTON5_PRESSED, 0, 5},
};

}  // namespace

void ChildMouse::report(TerminalModel& model, const host::MouseReport& report) {
  if (report.row >= model.rows() || report.column >= model.columns()) return;
  // Shift 1, Alt 2 and Ctrl 4 in both.
  auto held = static_cast<VTermModifier>(report.modifiers & (VTERM_MOD_SHIFT | VTERM_MOD_ALT | VTERM_MOD_CTRL));
  if (report.row != row_ || report.column != column_) {
    row_ = report.row;
    column_ = report.column;
    model.mouseMove(row_, column_, held);
  }
  for (const Button& b : kButtons) {
    bool down = b.number <= 3 && held_[b.number];
    if ((report.state & b.pressed) && !down) {
      model.mouseButton(b.number, true, held);
      if (b.number <= 3) held_[b.number] = true;
    }
    // A report that a button went up without saying which frees the ones held.
    if (b.released && (report.state & b.released) && down) {
      model.mouseButton(b.number, false, held);
      held_[b.number] = false;
    }
  }
}

}  // namespace foreground
