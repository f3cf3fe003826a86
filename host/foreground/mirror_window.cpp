#include "host/foreground/mirror_window.hpp"

#include <algorithm>

namespace foreground {

namespace {

bool Blank(uint16_t cell) {
  uint8_t character = static_cast<uint8_t>(cell & 0xFF);
  return character == ' ' || character == 0;
}

// The first start of a window of `size` that lies within `length` cells,
// as near to `wanted` as there is.
int Within(int wanted, int size, int length) { return std::clamp(wanted, 0, std::max(0, length - size)); }

// The columns of the word under the cursor, [first, last]: the non-blank
// cells around it, or around the cell before it where the cursor stands
// just behind a word. Empty (first > last) where there is none.
std::pair<int, int> WordAt(const pc::TextScreen& whole, int row, int column) {
  auto blankAt = [&](int c) { return Blank(whole.cell(row, c)); };
  if (blankAt(column) && column > 0 && !blankAt(column - 1)) --column;
  if (blankAt(column)) return {column, column - 1};
  int first = column, last = column;
  while (first > 0 && !blankAt(first - 1)) --first;
  while (last < whole.columns - 1 && !blankAt(last + 1)) ++last;
  return {first, last};
}

}  // namespace

host::ScreenSpot WindowAround(const pc::TextScreen& whole, int rows, int columns) {
  int row = std::clamp(whole.cursorRow, 0, whole.rows - 1);
  int column = std::clamp(whole.cursorColumn, 0, whole.columns - 1);
  host::ScreenSpot at{Within(row - rows / 2, rows, whole.rows), Within(column - columns / 2, columns, whole.columns)};
  auto [first, last] = WordAt(whole, row, column);
  bool fits = first <= last && last - first + 1 <= columns - 2;
  if (fits && first < at.column + 1) at.column = Within(first - 1, columns, whole.columns);
  if (fits && last > at.column + columns - 2) at.column = Within(last - columns + 2, columns, whole.columns);
  return at;
}

}  // namespace foreground
