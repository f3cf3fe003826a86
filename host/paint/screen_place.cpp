/*
 * Places the PC screen on the terminal and maps terminal cells back to PC cells. The place is
 * computed from the sizes alone; which rows show when not all fit is chosen separately, from the
 * changed rows and the cursor, and handed in as the first row.
 */
#include "host/paint/screen_place.hpp"

#include <algorithm>

namespace host {

namespace {

// A row that holds one cell alike all along carries nothing to read.
bool plainRow(const pc::TextScreen& screen, int row) {
  for (int c = 1; c < screen.columns; ++c)
    if (screen.cell(row, c) != screen.cell(row, 0)) return false;
  return true;
}

// The first row that shows the rows from..to moving as little as possible from `first`.
int holding(int first, int rowsShown, int from, int to) {
  // Expects from..to to fit in rowsShown. With 24 rows shown from 0, row 24 gives 24 - 24 + 1 = 1.
  if (from < first) return from;
  if (to >= first + rowsShown) return to - rowsShown + 1;
  return first;
}

}  // namespace

ScreenPlace::Cell ScreenPlace::cellAt(int terminalRow, int terminalColumn, int screenColumns) const {
  // The inner max keeps the upper bound at 0 or more, as clamp needs, even when no rows are shown.
  int row = std::clamp(terminalRow - top, 0, std::max(rows, 1) - 1) + firstRow;
  int column = std::clamp(terminalColumn - left, 0, std::max(screenColumns, 1) - 1);
  return {row, column};
}

int fewestRowsFor(int screenRows) { return screenRows > 1 ? screenRows - 1 : screenRows; }

ScreenPlace placeScreen(TerminalSize size, int screenRows, int screenColumns, bool hintLine, bool topLeft,
                        int firstRow) {
  ScreenPlace place;
  place.rows = std::min(screenRows, size.rows);
  place.firstRow = place.rows < screenRows ? firstRow : 0;
  if (topLeft) return place;
  // On 50 rows, a screen of 25 with its hint makes a block of 26 and starts at row 12.
  int block = place.rows + (hintLine && size.rows > screenRows ? 1 : 0);
  place.top = std::max(0, (size.rows - block) / 2);
  place.left = std::max(0, (size.columns - screenColumns) / 2);
  return place;
}

int firstRowToShow(const pc::TextScreen& screen, int rowsShown, int current, const std::vector<bool>& changedRows) {
  int spare = screen.rows - rowsShown;
  if (spare <= 0) return 0;
  int first = std::clamp(current, 0, spare);
  auto changed = [&](int r) {
    return static_cast<size_t>(r) < changedRows.size() && changedRows[static_cast<size_t>(r)];
  };
  int from = 0;
  while (from < screen.rows && !changed(from)) ++from;
  // With no row changed, `from` has run past the end, so both branches below are skipped and the
  // view stays.
  int to = screen.rows - 1;
  while (to >= from && !changed(to)) --to;
  if (from <= to && to - from < rowsShown) {
    first = holding(first, rowsShown, from, to);
  } else if (from <= to) {
    bool topPlain = plainRow(screen, 0), bottomPlain = plainRow(screen, screen.rows - 1);
    if (bottomPlain && !topPlain) first = 0;
    if (topPlain && !bottomPlain) first = spare;
  }
  bool cursorOnScreen = screen.cursorVisible && screen.cursorRow >= 0 && screen.cursorRow < screen.rows;
  // Done last, so the cursor's row wins over the changed rows where both cannot show.
  if (cursorOnScreen) first = holding(first, rowsShown, screen.cursorRow, screen.cursorRow);
  return first;
}

}  // namespace host
