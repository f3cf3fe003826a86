/*
 * Turns each terminal mouse report into driver events by comparing it with the position and
 * buttons kept from the reports before, so a report that changes nothing yields none. Reports must
 * therefore arrive in order.
 */
#include "host/input/mouse_reports.hpp"

#include <curses.h>

#include <array>

namespace host {

namespace {

constexpr int kPixelsPerCell = 8;

struct ButtonBits {
  mmask_t pressed;
  mmask_t released;
  uint8_t driverBit;  // bit 0 left, bit 1 right, bit 2 middle
};

constexpr std::array kButtons{
    ButtonBits{BUTTON1_PRESSED, BUTTON1_RELEASED, 0x01},
    ButtonBits{BUTTON3_PRESSED, BUTTON3_RELEASED, 0x02},
    ButtonBits{BUTTON2_PRESSED, BUTTON2_RELEASED, 0x04},
};

}  // namespace

std::vector<pc::HardwareEvent> MouseTracker::eventsFor(const MouseReport& report) {
  std::vector<pc::HardwareEvent> events;
  if (report.row != row_ || report.column != column_) {
    row_ = report.row;
    column_ = report.column;
    // Column 10, row 5 becomes pixel 80, 40, the cell's top left corner.
    events.push_back(pc::HardwareEvent::mouseAt(static_cast<int16_t>(column_ * kPixelsPerCell),
                                                static_cast<int16_t>(row_ * kPixelsPerCell)));
  }
  // The report's bits name only changes, so a button it does not mention keeps its earlier state.
  uint8_t buttons = buttons_;
  for (const ButtonBits& b : kButtons) {
    if (report.state & b.pressed) buttons |= b.driverBit;
    if (report.state & b.released) buttons &= static_cast<uint8_t>(~b.driverBit);
  }
  if (buttons != buttons_) {
    buttons_ = buttons;
    events.push_back(pc::HardwareEvent::mouseButtons(buttons));
  }
  return events;
}

}  // namespace host
