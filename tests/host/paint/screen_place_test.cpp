// Where the PC screen stands on the terminal: centred on a larger one, and
// on a terminal one row short, which rows show as the program draws and the
// cursor moves; and which PC cell a terminal cell (a mouse report) is.
#include <gtest/gtest.h>

#include <vector>

#include "host/paint/screen_place.hpp"

namespace {

using host::ScreenPlace;
using host::TerminalSize;

TEST(ScreenPlace, StandsCentredWithTheHintLineBelowOrAtTheTopLeft) {
  struct Case {
    const char* what;
    TerminalSize size;
    bool hint;
    bool topLeft;
    ScreenPlace place;
  };
  const Case cases[] = {
      {"80 x 25", {25, 80}, true, false, {0, 0, 0, 25}},
      {"80 x 26 with the hint line", {26, 80}, true, false, {0, 0, 0, 25}},
      {"80 x 27 with the hint line", {27, 80}, true, false, {0, 0, 0, 25}},
      {"80 x 27 without", {27, 80}, false, false, {1, 0, 0, 25}},
      {"160 x 45 with the hint line", {45, 160}, true, false, {9, 40, 0, 25}},
      {"161 x 46 without", {46, 161}, false, false, {10, 40, 0, 25}},
      {"160 x 45 at the top left", {45, 160}, true, true, {0, 0, 0, 25}},
      {"80 x 24: 24 rows from the first asked", {24, 80}, true, false, {0, 0, 1, 24}},
      {"100 x 24", {24, 100}, true, false, {0, 10, 1, 24}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::placeScreen(c.size, 25, 80, c.hint, c.topLeft, 1), c.place) << c.what;
  EXPECT_EQ(host::fewestRowsFor(25), 24);
  EXPECT_EQ(host::fewestRowsFor(50), 49);
}

TEST(ScreenPlace, TakesATerminalCellToThePcCellUnderItOrTheNearestOnItsEdge) {
  struct Case {
    ScreenPlace place;
    int row, column;  // on the terminal
    int pcRow, pcColumn;
  };
  const Case cases[] = {
      {{9, 40, 0, 25}, 9, 40, 0, 0},     // the top left corner
      {{9, 40, 0, 25}, 33, 119, 24, 79},  // the bottom right corner
      {{9, 40, 0, 25}, 13, 49, 4, 9},
      {{9, 40, 0, 25}, 2, 10, 0, 0},      // above and left of it
      {{9, 40, 0, 25}, 40, 150, 24, 79},  // below and right of it
      {{0, 0, 1, 24}, 0, 5, 1, 5},        // at 80 x 24 showing rows 2-25
      {{0, 0, 1, 24}, 23, 5, 24, 5},
      {{0, 0, 0, 24}, 23, 5, 23, 5},
  };
  for (const Case& c : cases) {
    ScreenPlace::Cell cell = c.place.cellAt(c.row, c.column, 80);
    EXPECT_EQ(cell.row, c.pcRow) << c.row << "," << c.column;
    EXPECT_EQ(cell.column, c.pcColumn) << c.row << "," << c.column;
  }
}

pc::TextScreen screenOf(uint16_t cell) {
  pc::TextScreen s;
  s.cells.assign(2000, cell);
  s.cursorVisible = false;
  return s;
}

std::vector<bool> rowsFlagged(std::initializer_list<int> rows) {
  std::vector<bool> flags(25, false);
  for (int r : rows) flags[static_cast<size_t>(r)] = true;
  return flags;
}

std::vector<bool> everyRow() { return std::vector<bool>(25, true); }

// 24 rows of 25: the first row shown moves only as far as it must.
TEST(FirstRowToShow, HoldsTheCursorAndWhatChanged) {
  pc::TextScreen plain = screenOf(0x71B1);  // the viewers' shade all over
  pc::TextScreen cursorLow = plain;
  cursorLow.cursorVisible = true;
  cursorLow.cursorRow = 24;
  pc::TextScreen cursorHigh = cursorLow;
  cursorHigh.cursorRow = 0;
  pc::TextScreen hiddenCursorLow = cursorLow;
  hiddenCursorLow.cursorVisible = false;
  pc::TextScreen textAtTheBottom = screenOf(0x0720);  // a blank top line, keys on the bottom one
  textAtTheBottom.cells[24 * 80 + 1] = 0x0750;
  pc::TextScreen textAtTheTop = screenOf(0x0720);
  textAtTheTop.cells[1] = 0x0750;
  struct Case {
    const char* what;
    const pc::TextScreen& screen;
    int current;
    std::vector<bool> changed;
    int first;
  };
  const Case cases[] = {
      {"nothing changed", plain, 1, {}, 1},
      {"a window in the middle", plain, 1, rowsFlagged({5, 6, 7, 18}), 1},
      {"the bottom row drawn", plain, 0, rowsFlagged({20, 24}), 1},
      {"the top row drawn", plain, 1, rowsFlagged({0, 3}), 0},
      {"the cursor on the bottom row", cursorLow, 0, {}, 1},
      {"the cursor on the top row", cursorHigh, 1, {}, 0},
      {"a hidden cursor does not count", hiddenCursorLow, 0, {}, 0},
      {"the cursor over what changed", cursorHigh, 1, rowsFlagged({24}), 0},
      {"drawn whole, both ends alike: stays", plain, 1, everyRow(), 1},
      {"drawn whole, a blank top row left out", textAtTheBottom, 0, everyRow(), 1},
      {"drawn whole, a blank bottom row left out", textAtTheTop, 1, everyRow(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(host::firstRowToShow(c.screen, 24, c.current, c.changed), c.first) << c.what;
  EXPECT_EQ(host::firstRowToShow(plain, 25, 1, rowsFlagged({24})), 0) << "every row shows";
}

}  // namespace
