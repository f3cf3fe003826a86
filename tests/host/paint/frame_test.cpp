// Only what changed since the last drawing is drawn again.
#include <gtest/gtest.h>

#include "host/paint/frame.hpp"

namespace {

// A cleared screen of the default size, 25 * 80 = 2000 cells, each a blank (0x20) in attribute
// 0x07.
pc::TextScreen blankScreen() {
  pc::TextScreen s;
  s.cells.assign(static_cast<size_t>(s.rows * s.columns), 0x0720);
  return s;
}

TEST(DrawnFrame, EverythingIsNewAtFirst) {
  host::DrawnFrame frame;
  pc::TextScreen s = blankScreen();
  EXPECT_EQ(frame.changedCells(s).size(), 2000u);
  EXPECT_TRUE(frame.cursorChanged(s));
}

TEST(DrawnFrame, OnlyTheCellsThatDifferInCharacterOrAttribute) {
  host::DrawnFrame frame;
  pc::TextScreen s = blankScreen();
  // Comparing does not update the frame; only remember makes a screen the one that later screens
  // are measured against. That is why both calls at the end report the same three cells.
  frame.remember(s);
  EXPECT_TRUE(frame.changedCells(s).empty());
  EXPECT_FALSE(frame.cursorChanged(s));
  s.cells[0] = 0x0741;        // character
  // Cells are numbered row by row: 81 is row 1, column 1.
  s.cells[81] = 0x1720;       // attribute
  s.cells[1999] = 0x0758;     // the last cell
  EXPECT_EQ(frame.changedCells(s), (std::vector<int>{0, 81, 1999}));
  EXPECT_EQ(frame.changedCount(s), 3);
}

// The count the painter reports agrees with the list in every case: first,
// unchanged, forgotten and of another size.
TEST(DrawnFrame, CountAgreesWithTheCellsListed) {
  host::DrawnFrame frame;
  pc::TextScreen s = blankScreen();
  EXPECT_EQ(frame.changedCount(s), 2000);
  frame.remember(s);
  EXPECT_EQ(frame.changedCount(s), 0);
  s.cells[1999] = 0x1F41;
  EXPECT_EQ(frame.changedCount(s), 1);
  frame.forget();
  EXPECT_EQ(frame.changedCount(s), 2000);
  frame.remember(s);
  pc::TextScreen tall = s;
  // Rows and cells have to change together. All 4000 cells count as changed, although the first
  // 2000 equal those remembered.
  tall.rows = 50;
  tall.cells.resize(4000, 0x0720);
  EXPECT_EQ(frame.changedCount(tall), 4000);
}

TEST(DrawnFrame, CursorMovesAndHidesAreChanges) {
  host::DrawnFrame frame;
  pc::TextScreen s = blankScreen();
  frame.remember(s);
  s.cursorColumn = 5;
  EXPECT_TRUE(frame.cursorChanged(s));
  // The column goes back to its remembered value, so that visibility is the one difference left.
  s.cursorColumn = 0;
  s.cursorVisible = false;
  EXPECT_TRUE(frame.cursorChanged(s));
  EXPECT_TRUE(frame.changedCells(s).empty());
}

TEST(DrawnFrame, ForgottenOrResizedMeansWhole) {
  host::DrawnFrame frame;
  pc::TextScreen s = blankScreen();
  frame.remember(s);
  // Forgetting makes an unchanged screen count as new.
  frame.forget();
  EXPECT_EQ(frame.changedCells(s).size(), 2000u);
  frame.remember(s);
  pc::TextScreen tall = s;
  tall.rows = 50;
  tall.cells.resize(4000, 0x0720);
  EXPECT_EQ(frame.changedCells(tall).size(), 4000u);
}

}  // namespace
