/*
 * Walks the same fixed grid twice, first for the low byte of each cell and then for the high byte,
 * so a cell 1F41h gives "A" in the first block and "1F" at the same place in the second.
 */
#include "pc/script/dump.hpp"

#include <cstdio>

#include "pc/script/cp437.hpp"

namespace pc {

namespace {

constexpr int kDumpRows = 25;
constexpr int kDumpColumns = 80;

uint16_t cellAt(const TextScreen& screen, int row, int column) {
  // Without the column test, column 40 of a 40-column screen would read the first cell of the next
  // row.
  if (row >= screen.rows || column >= screen.columns) return 0;
  size_t index = static_cast<size_t>(row) * static_cast<size_t>(screen.columns) + static_cast<size_t>(column);
  return index < screen.cells.size() ? screen.cells[index] : 0;
}

void appendHexByte(std::string& out, uint8_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  out += kHex[v >> 4];
  out += kHex[v & 0xF];
}

}  // namespace

std::string dumpScreen(const TextScreen& screen) {
  std::string out;
  for (int row = 0; row < kDumpRows; ++row) {
    for (int column = 0; column < kDumpColumns; ++column)
      appendUtf8(out, cp437Glyph(static_cast<uint8_t>(cellAt(screen, row, column) & 0xFF)));
    out += '\n';
  }
  out += "--\n";
  for (int row = 0; row < kDumpRows; ++row) {
    for (int column = 0; column < kDumpColumns; ++column)
      appendHexByte(out, static_cast<uint8_t>(cellAt(screen, row, column) >> 8));
    out += '\n';
  }
  out += "--\n";
  // Two full-range 32-bit numbers and eight hex digits still fit.
  char cursor[48];
  std::snprintf(cursor, sizeof cursor, "cursor %d %d %04X\n", screen.cursorRow + 1, screen.cursorColumn + 1,
                static_cast<unsigned>(screen.cursorShape));
  out += cursor;
  return out;
}

}  // namespace pc
