// The mouse in TxViewOvrM: pressing, dragging and releasing over links,
// clicks beside them and on the cells of the scroll marks.
#include <gtest/gtest.h>

#include <string>

#include "tests/viewer/viewer_machine.hpp"

namespace {

using viewer_test::Build;
using viewer_test::Call;
using viewer_test::HostSetup;

// Screens 1 to 3 in the same window, rows 1-6 and columns 1-42, auto linking
// on: line 2 says which screen it is. Screen 1 has "alpha" (to 2) on row 2,
// columns 4-8, and "beta" (to 3) on row 4, columns 4-7. The up mark's cell
// is (2, 42), the down mark's (5, 42).
txtest::HelpBook ThreeScreens(bool autoLink = true) {
  txtest::HelpBook book;
  book.links = {{.target = 2, .text = "alpha"}, {.target = 3, .text = "beta"}};
  for (int k = 1; k <= 3; ++k)
    book.screens.push_back({.left = 1, .top = 1, .width = 40, .autoLink = autoLink,
                            .text = {"", "screen " + std::to_string(k), "", ""}});
  book.screens[0].links = {{.line = 1, .column = 2, .link = 1}, {.line = 3, .column = 2, .link = 2}};
  return book;
}

std::string Shown(const pc::TextScreen& s) { return viewer_test::TextAt(s, 3, 3, 8); }

struct MouseCase {
  const char* what;
  const char* script;
  const char* shown;
  int selectedRow;  // 1-based row of the cursor on screen 1's selected link; 0: not screen 1
};

class Mouse : public testing::TestWithParam<MouseCase> {};

TEST_P(Mouse, FollowsWhatTheUserDoes) {
  const MouseCase& c = GetParam();
  pc::TextScreen s = viewer_test::ViewingScreen(ThreeScreens(), c.script, {.build = Build::Ltxom});
  EXPECT_EQ(Shown(s), c.shown) << c.what;
  if (c.selectedRow != 0) {
    EXPECT_EQ(s.cursorRow + 1, c.selectedRow) << c.what;
    EXPECT_EQ(s.cursorColumn + 1, 4) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mouse,
    testing::Values(MouseCase{"click on a link", "click:2,4", "screen 2", 0},
                    MouseCase{"click on the second link", "click:4,7", "screen 3", 0},
                    MouseCase{"click on the cell right after a link", "click:2,9", "screen 2", 0},
                    MouseCase{"click on the cell left of a link", "click:4,3", "screen 1", 2},
                    MouseCase{"click two cells after a link", "click:4,9", "screen 1", 2},
                    MouseCase{"press held on a link selects it", "down:4,5", "screen 1", 4},
                    MouseCase{"press, drag to another link, release there", "down:2,5 move:4,5 up:4,5", "screen 3", 0},
                    MouseCase{"drag and release outside every link", "down:2,5 move:4,5 move:10,30 up:10,30",
                              "screen 1", 4},
                    MouseCase{"release beside the link pressed on", "down:4,5 move:4,3 up:4,3", "screen 1", 4},
                    MouseCase{"click on the down mark's cell", "click:5,42", "screen 2", 0},
                    MouseCase{"click on the up mark's cell, then back", "click:5,42 click:2,42", "screen 1", 2},
                    MouseCase{"up mark's cell with an empty history", "click:2,42", "screen 1", 2},
                    MouseCase{"pressed on the mark's cell and held", "down:5,42", "screen 2", 0},
                    MouseCase{"click on the border beside the marks", "click:3,42", "screen 1", 2},
                    MouseCase{"keys and mouse together", "Tab click:5,42 PgUp", "screen 1", 4}));

TEST(Mouse, MarkCellsNeedAutoLinkingOrHistory) {
  pc::TextScreen s = viewer_test::ViewingScreen(ThreeScreens(false), "click:5,42", {.build = Build::Ltxom});
  EXPECT_EQ(Shown(s), "screen 1");
}

TEST(Mouse, OneLineWindowPagesOnFromItsOnlyMarkCell) {
  // boxTop + 1 = boxBottom - 1: a press there is PgDn.
  txtest::HelpBook book;
  for (int k = 1; k <= 2; ++k)
    book.screens.push_back({.left = 1, .top = 1, .width = 20, .autoLink = true, .text = {"page " + std::to_string(k)}});
  HostSetup setup{.build = Build::Ltxom};
  pc::TextScreen s = viewer_test::ViewingScreen(book, "click:2,22", setup);
  EXPECT_EQ(viewer_test::TextAt(s, 2, 3, 6), "page 2");
  s = viewer_test::ViewingScreen(book, "click:2,22 click:2,22", setup);
  EXPECT_EQ(viewer_test::TextAt(s, 2, 3, 6), "page 2") << "the last screen: paging on does nothing, back is not asked";
}

TEST(Mouse, TheBuildWithoutMouseIgnoresIt) {
  pc::TextScreen s = viewer_test::ViewingScreen(ThreeScreens(), "click:2,4 rclick:10,10", {.build = Build::Ltxo});
  EXPECT_EQ(Shown(s), "screen 1");
}

}  // namespace
