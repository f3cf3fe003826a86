// The hardware cursor of the active page, through INT 10h, and a look at any byte of memory.
#include "screen/kit.hpp"

namespace screen {

pc::Regs Kit::readCursor(int pageNumber) {
  pc::Regs r;
  r.ax = 0x0300;
  r.setBh(static_cast<uint8_t>(pageNumber));
  machine_.interrupt(0x10, r);
  return r;
}

CursorState Kit::GetCursor() {
  pc::Regs r = readCursor(readVideoMode().activePage);
  return static_cast<CursorState>(uint32_t{r.dx} << 16 | r.cx);
}

// Position first, then shape: the shape word carries the visibility.
void Kit::SetCursor(CursorState cursor) {
  MoveCursor(cursorRow(cursor), cursorColumn(cursor));
  SetCursorShape(cursorShape(cursor));
}

void Kit::MoveCursor(int row, int column) {
  pc::Regs r;
  r.ax = 0x0200;
  r.setBh(static_cast<uint8_t>(readVideoMode().activePage));
  r.setDh(static_cast<uint8_t>(row - 1));
  r.setDl(static_cast<uint8_t>(column - 1));
  machine_.interrupt(0x10, r);
}

void Kit::SetCursorShape(uint16_t shape) {
  pc::Regs r;
  r.ax = 0x0100;
  r.cx = shape;
  machine_.interrupt(0x10, r);
}

uint8_t Kit::PeekByte(uint16_t segment, uint16_t offset) { return machine_.memory().read8(segment, offset); }

}  // namespace screen
