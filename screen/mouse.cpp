// The mouse driver (INT 33h) in text rows and columns. Every operation is
// inert while no driver has answered MouseInit.
#include "screen/bios_data.hpp"
#include "screen/kit.hpp"

namespace screen {

namespace {

constexpr uint8_t kMouseVector = 0x33;

// The attribute bytes of the driver's screen mask and cursor mask.
struct CursorMasks {
  uint8_t screen = 0;
  uint8_t cursor = 0;
};

CursorMasks foregroundMasks(int f) {
  if (f == -1) return {0x0F, 0x00};
  if (f == -2) return {0x07, 0x07};
  return {0x00, static_cast<uint8_t>(f & 0x0F)};
}

CursorMasks backgroundMasks(int b) {
  if (b == -1) return {0xF0, 0x00};
  if (b == -2) return {0x70, 0x70};
  return {0x00, static_cast<uint8_t>((b & 7) << 4)};
}

}  // namespace

pc::Regs Kit::callMouse(uint16_t function) {
  pc::Regs r;
  r.ax = function;
  machine_.interrupt(kMouseVector, r);
  return r;
}

// A zero offset word in the INT 33h vector means no driver: it is not called.
int Kit::MouseInit() {
  int16_t result = 0;
  if (machine_.memory().read16(0, kMouseVector * 4) != 0) result = static_cast<int16_t>(callMouse(0x0000).ax);
  mouse_.present = static_cast<uint8_t>(result & 0xFF);
  return result;
}

void Kit::MouseShow() {
  if (mouse_.present) callMouse(0x0001);
}

void Kit::MouseHide() {
  if (mouse_.present) callMouse(0x0002);
}

void Kit::MouseState(int& column, int& row, int& buttons) {
  column = row = buttons = 0;
  if (!mouse_.present) return;
  if (video_.monitorType == 0) DetectMonitor();
  mouse_.columnDivisor = readVideoMode().columns == 80 ? 8 : 16;
  mouse_.rowDivisor = hasSevenPixelRows() ? 7 : 8;
  pc::Regs r = callMouse(0x0003);
  buttons = r.bx & 7;
  column = r.cx / mouse_.columnDivisor + 1;
  row = r.dx / mouse_.rowDivisor + 1;
}

// A colour EGA or VGA screen of more than 43 rows, under a DOS that reports
// version 10 or higher.
bool Kit::hasSevenPixelRows() {
  if (video_.videoSegment == kMonochromeSegment || video_.monitorType < kEgaMonochrome) return false;
  if (machine_.memory().read8(bios_data::kSegment, bios_data::kRowsMinusOne) <= 42) return false;
  pc::Regs r;
  r.ax = 0x3000;
  machine_.interrupt(0x21, r);
  return r.al() >= 10;
}

// button: 1 left, 2 right, 3 middle. The driver clears the count it reports.
void Kit::MousePresses(int button, int& status, int& count, int& x, int& y) {
  status = count = x = y = 0;
  if (!mouse_.present) return;
  pc::Regs r;
  r.ax = 0x0005;
  r.bx = static_cast<uint16_t>(button - 1);
  machine_.interrupt(kMouseVector, r);
  status = r.ax;
  count = r.bx;
  x = static_cast<int16_t>(r.cx);
  y = static_cast<int16_t>(r.dx);
}

// The driver shows the cell under the mouse as (cell AND screen mask) XOR
// cursor mask; the character always stays.
void Kit::MouseTextCursor(int foreground, int background) {
  if (!mouse_.present) return;
  CursorMasks f = foregroundMasks(foreground);
  CursorMasks b = backgroundMasks(background);
  pc::Regs r;
  r.ax = 0x000A;
  r.bx = 0;
  r.cx = static_cast<uint16_t>((f.screen | b.screen) << 8 | 0xFF);
  r.dx = static_cast<uint16_t>((f.cursor | b.cursor) << 8);
  machine_.interrupt(kMouseVector, r);
}

void Kit::MouseSetPosition(int x, int y) {
  if (!mouse_.present) return;
  pc::Regs r;
  r.ax = 0x0004;
  r.cx = static_cast<uint16_t>(x);
  r.dx = static_cast<uint16_t>(y);
  machine_.interrupt(kMouseVector, r);
}

// ES is the program's data segment, where the driver finds the buffers the call names.
void Kit::MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  if (!mouse_.present) {
    ax = bx = cx = dx = 0;
    return;
  }
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.es = dataSegment_;
  machine_.interrupt(kMouseVector, r);
  ax = r.ax;
  bx = r.bx;
  cx = r.cx;
  dx = r.dx;
}

}  // namespace screen
