// The active page as the display shows it.
#include "pc/bios/bios.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/bios/text_geometry.hpp"

namespace pc {

TextScreen displayedScreen(const Machine& machine) {
  const Memory& m = machine.memory();
  TextGeometry g = TextGeometry::current(m);
  TextScreen s;
  s.rows = g.rows;
  s.columns = g.columns;
  // The stored page start decides which cells are copied, so the text follows whatever selecting a
  // page or loading a font last wrote there.
  uint16_t start = bda::read16(m, bda::kPageStart);
  s.cells.reserve(static_cast<size_t>(s.rows * s.columns));
  for (int row = 0; row < s.rows; ++row)
    for (int column = 0; column < s.columns; ++column)
      s.cells.push_back(m.read16(g.segment, g.cellOffset(start, row, column)));
  uint8_t page = bda::read8(m, bda::kActivePage);
  // The row is in the high byte: 0510h puts the cursor at row 5, column 16.
  uint16_t position = bda::read16(m, static_cast<uint16_t>(bda::kCursorPositions + page * 2));
  s.cursorRow = position >> 8;
  s.cursorColumn = position & 0xFF;
  s.cursorShape = bda::read16(m, bda::kCursorShape);
  // Bit 13 of the shape word hides the cursor, so 2000h is hidden and 0607h visible.
  s.cursorVisible = (s.cursorShape & 0x2000) == 0;
  return s;
}

}  // namespace pc
