/*
 * Fills the text screen with a pattern that encodes each cell's own position, and reads cells back
 * to compare them with it.
 */
#include "tests/support/host_screen.hpp"

namespace txtest {

// Row 2, column 3 gives 1342h. The largest cell, row 25, column 80, gives 6059h, so neither byte
// overflows.
uint16_t HostCell(int row, int column) { return static_cast<uint16_t>((0x10 + column) << 8 | (0x40 + row)); }

void DrawHostScreen(pc::Machine& machine) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      machine.memory().write16(0xB800, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2), HostCell(row, column));
}

bool ShowsHostScreen(const pc::TextScreen& s) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (Cell(s, row, column) != HostCell(row, column)) return false;
  return true;
}

std::string TextAt(const pc::TextScreen& s, int row, int column, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += static_cast<char>(CharAt(s, row, column + k));
  return text;
}

}  // namespace txtest
