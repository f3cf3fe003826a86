#pragma once
// Mouse reports from the terminal as the mouse driver's hardware events: the
// pointer in driver pixels (8 x 8 per text cell) and the buttons held.
#include <cstdint>
#include <vector>

#include "pc/core/events.hpp"

namespace host {

struct MouseReport {
  int row = 0;           // 0-based text cell
  int column = 0;
  unsigned long state = 0;  // ncurses BUTTONn_PRESSED / _RELEASED bits (mmask_t)
  uint8_t modifiers = 0;    // held: 1 Shift, 2 Alt, 4 Ctrl (host::Modifier)
};

class MouseTracker {
 public:
  // The events that bring the driver to the report: a move when the pointer
  // moved, then the buttons when they changed.
  std::vector<pc::HardwareEvent> eventsFor(const MouseReport& report);

 private:
  int row_ = -1;
  int column_ = -1;
  uint8_t buttons_ = 0;
};

}  // namespace host
