// Which 80 x 25 window of a larger child's screen video memory shows: the
// one centred on the cursor, kept within the screen, moved sideways so that
// the word under the cursor lies inside with a column to spare.
#include <gtest/gtest.h>

#include <string>

#include "host/foreground/mirror_window.hpp"

namespace {

struct WindowCase {
  const char* what;
  int rows, columns;      // the child's screen
  int cursorRow, cursorColumn;
  int wordFirst, wordLast;  // a word on the cursor's row (none: first > last)
  int windowRow, windowColumn;
};

pc::TextScreen ScreenWith(const WindowCase& c) {
  pc::TextScreen s;
  s.rows = c.rows;
  s.columns = c.columns;
  s.cells.assign(static_cast<size_t>(c.rows * c.columns), 0x0720);
  for (int column = c.wordFirst; column <= c.wordLast; ++column)
    s.cells[static_cast<size_t>(c.cursorRow * c.columns + column)] = 0x0741;
  s.cursorRow = c.cursorRow;
  s.cursorColumn = c.cursorColumn;
  return s;
}

TEST(MirrorWindow, HoldsTheCursorAndTheWordUnderIt) {
  const WindowCase cases[] = {
      {"the PC screen's size", 25, 80, 20, 70, 65, 75, 0, 0},
      {"24 rows", 24, 80, 23, 10, 1, 0, 0, 0},
      {"centred", 60, 200, 30, 100, 1, 0, 18, 60},
      {"the top left corner", 60, 200, 0, 0, 1, 0, 0, 0},
      {"the bottom right corner", 60, 200, 59, 199, 1, 0, 35, 120},
      {"a word reaching left", 60, 200, 30, 100, 55, 100, 18, 54},
      {"a word reaching right", 60, 200, 30, 100, 100, 145, 18, 67},
      {"the cursor just behind a word", 60, 200, 30, 100, 50, 99, 18, 49},
      {"a word too long to fit", 60, 200, 30, 100, 40, 160, 18, 60},
      {"a word at the screen's edge", 60, 200, 30, 195, 190, 199, 18, 120},
  };
  for (const WindowCase& c : cases) {
    host::ScreenSpot at = foreground::WindowAround(ScreenWith(c), 25, 80);
    EXPECT_EQ(at.row, c.windowRow) << c.what;
    EXPECT_EQ(at.column, c.windowColumn) << c.what;
  }
}

}  // namespace
