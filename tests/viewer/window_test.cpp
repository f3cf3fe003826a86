// Windows as the viewer routine draws them: the whole picture cell by cell,
// placement at the caller's cursor, colours, frames, shadows, marks, and the
// cut of long lines and links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/script/cp437.hpp"
#include "tests/viewer/viewer_machine.hpp"

namespace {

using viewer_test::AttrAt;
using viewer_test::Build;
using viewer_test::Call;
using viewer_test::CharAt;
using viewer_test::HostSetup;

pc::TextScreen Viewing(const txtest::HelpBook& book, const std::string& keys, const HostSetup& setup = {}) {
  return viewer_test::ViewingScreen(book, keys, setup);
}

// Turns code page 437 cells into UTF-8, so that a picture with its frame and arrows can be written
// as plain text in the test and shown readably when it differs.
std::string Utf8Row(const pc::TextScreen& s, int row, int columns) {
  std::string text;
  for (int column = 1; column <= columns; ++column) pc::appendUtf8(text, pc::cp437Glyph(CharAt(s, row, column)));
  return text;
}

// Attributes by letter: p the host's own, 8 shadow, b box, t text, S selected bar, m mark.
int LegendAttr(char letter, int column) {
  // The host's attribute depends on the column, 0x11 at column 1 and 0x22 at column 18, so a cell
  // restored or copied from the wrong column is noticed.
  switch (letter) {
    case 'p': return 0x10 + column;
    case '8': return 0x08;
    case 'b': return 0x1E;
    case 't': return 0x1F;
    case 'S': return 0x0F;
    case 'm': return 0x71;
  }
  // An unknown letter is a slip in the picture itself; -1 matches no attribute, so the cell fails
  // as well.
  ADD_FAILURE() << "no attribute for " << letter;
  return -1;
}

// The frame adds one column on each side of the width, giving columns 3 to 14, and one row above
// and below the two lines, giving rows 2 to 5. The shadow is two columns wide on the right from
// the second row on, and one row deep below from column 5. The link at character 3 begins on
// column 7, with the bar one cell longer at either end: columns 6 to 11.
TEST(Window, WholeScreenMatchesTheHandDrawnPicture) {
  txtest::HelpBook book;
  book.links = {{.target = 2, .text = "LINK"}};
  book.screens = {{.name = "FIRST", .left = 3, .top = 2, .width = 10, .boxType = -1, .boxColor = 0x1E,
                   .textColor = 0x1F, .linkColor = 0x30, .autoLink = true, .text = {"Hi there", "a xxxx b"},
                   .links = {{.line = 2, .column = 3, .link = 1}}},
                  {.name = "SECOND", .text = {"second"}}};
  pc::TextScreen s = Viewing(book, "");

  // Rows 1-7, columns 1-18; every other cell is the host's own screen.
  const std::vector<std::string> characters = {
      "AAAAAAAAAAAAAAAAAA",
      "BB┌──────────┐BBBB",
      "CC│ Hi there │CCCC",
      "DD│ a LINK b ↓DDDD",
      "EE└──────────┘EEEE",
      "FFFFFFFFFFFFFFFFFF",
      "GGGGGGGGGGGGGGGGGG",
  };
  // Same rows and columns as the characters above, one letter for each cell; the down mark
  // replaces one cell of the right border beside the last text line.
  const std::vector<std::string> attributes = {
      "pppppppppppppppppp",
      "ppbbbbbbbbbbbbpppp",
      "ppbttttttttttb88pp",
      "ppbttSSSSSSttm88pp",
      "ppbbbbbbbbbbbb88pp",
      "pppp888888888888pp",
      "pppppppppppppppppp",
  };
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(Utf8Row(s, row, 18), characters[static_cast<size_t>(row - 1)]) << "row " << row;
    for (int column = 1; column <= 18; ++column) {
      EXPECT_EQ(AttrAt(s, row, column), LegendAttr(attributes[static_cast<size_t>(row - 1)][column - 1], column))
          << "row " << row << ", column " << column;
    }
  }
  // Rows 1 to 7 go on at column 19, where the picture ends; lower rows are checked from column 1.
  // ASSERT stops at the first wrong cell instead of listing up to 1874 of them.
  for (int row = 1; row <= 25; ++row)
    for (int column = row <= 7 ? 19 : 1; column <= 80; ++column)
      ASSERT_EQ(viewer_test::Cell(s, row, column), viewer_test::HostCell(row, column)) << row << "," << column;
  EXPECT_EQ(s.cursorRow + 1, 4);
  EXPECT_EQ(s.cursorColumn + 1, 7) << "on the link's first character";
  EXPECT_EQ(s.cursorShape, 0x0607) << "shown again, the caller's shape";
}

// ---- placement ----

txtest::Screen Sized(int lines, int width, int top = 4, int left = 6) {
  // Every line holds just "x", because only the size matters. The link lets Enter lead on from the
  // first window.
  txtest::Screen screen{.left = left, .top = top, .width = width};
  screen.text.assign(static_cast<size_t>(lines), "x");
  screen.links = {{.line = 1, .column = 2, .link = 1}};
  return screen;
}

// The cursor is where the host leaves it before the call, the size that of the second window, and
// top and left the 1-based corner its frame must have.
struct PlaceCase {
  const char* what;
  int16_t posFlag;
  int cursorRow, cursorColumn;
  int lines, width;
  int top, left;  // expected border corner
};

class Placement : public testing::TestWithParam<PlaceCase> {};

// Screen 1 and the screen its link leads to are both placed by the rule.
TEST_P(Placement, EveryWindowOfTheCallGoesWhereTheRuleSays) {
  const PlaceCase& c = GetParam();
  txtest::HelpBook book;
  book.links = {{.target = 2, .text = "go"}};
  // The first window is smaller than most of the second ones, so a place worked out once and kept
  // would not pass.
  book.screens = {Sized(3, 12), Sized(c.lines, c.width)};
  HostSetup setup{.cursorRow = c.cursorRow, .cursorColumn = c.cursorColumn};
  setup.calls = {Call{.posFlag = c.posFlag}};
  pc::TextScreen s = Viewing(book, "Enter", setup);
  EXPECT_EQ(CharAt(s, c.top, c.left), 218) << c.what << ": top-left corner";
  // The frame takes lines + 2 rows and width + 2 columns, so the far corner lies lines + 1 below
  // and width + 1 right of the near one.
  EXPECT_EQ(CharAt(s, c.top + c.lines + 1, c.left + c.width + 1), 217) << c.what << ": bottom-right corner";
}

// The corner starts at the cursor and is moved back until a row below and two columns on the right
// stay free, the room a shadow needs: top is at most 23 - lines, left at most 77 - width. For 10
// lines of 30 that gives 13 and 47, for 5 of 20 it gives 18 and 57. When the limit falls below 1,
// as 23 - 23 = 0 or 77 - 78 = -1 does, the window starts at 1 and that free room is given up.
INSTANTIATE_TEST_SUITE_P(Cases, Placement,
                         testing::Values(PlaceCase{"stored position", 0, 20, 60, 10, 30, 4, 6},
                                         PlaceCase{"at the cursor, moved up and left", 1, 20, 60, 10, 30, 13, 47},
                                         PlaceCase{"any non-zero flag", -7, 20, 60, 10, 30, 13, 47},
                                         PlaceCase{"fits at the cursor", 1, 2, 3, 5, 20, 2, 3},
                                         PlaceCase{"second window of another size", 1, 20, 60, 5, 20, 18, 57},
                                         PlaceCase{"at the bottom-right corner", 1, 25, 80, 1, 5, 22, 72},
                                         PlaceCase{"too tall: kept on the screen", 1, 10, 10, 23, 20, 1, 10},
                                         PlaceCase{"too wide: kept on the screen", 1, 10, 10, 3, 78, 10, 1}));

// Without a key the window shown is the one the call opened, so the rule is seen to hold before a
// link is followed.
TEST(Placement, FirstWindowAtTheCursorToo) {
  txtest::HelpBook book;
  book.links = {{.target = 1, .text = "go"}};
  book.screens = {Sized(10, 30)};
  HostSetup setup{.cursorRow = 20, .cursorColumn = 60};
  setup.calls = {Call{.posFlag = 1}};
  pc::TextScreen s = Viewing(book, "", setup);
  EXPECT_EQ(CharAt(s, 13, 47), 218);
  EXPECT_EQ(CharAt(s, 24, 78), 217);
}

// ---- colours ----

struct ColourCase {
  // bc, tc and lc are passed to the call; the other numbers are the attributes expected on the
  // display, the last two of which are derived and cannot be given by the caller.
  const char* what;
  int16_t bc, tc, lc;
  int box, text, link, selected, mark;
};

class Colours : public testing::TestWithParam<ColourCase> {};

TEST_P(Colours, OverridesReplaceTheScreensOwn) {
  const ColourCase& c = GetParam();
  txtest::HelpBook book;
  book.links = {{.target = 1, .text = "one"}, {.target = 1, .text = "two"}};
  // Window rows 2-5, columns 3-24; links on line 1 at 2 and line 2 at 2.
  book.screens = {{.left = 3, .top = 2, .width = 20, .boxColor = 0x1E, .textColor = 0x1F, .linkColor = 0x30,
                   .autoLink = true, .text = {"", "", ""},
                   .links = {{.line = 1, .column = 2, .link = 1}, {.line = 2, .column = 2, .link = 2}}}};
  HostSetup setup;
  setup.calls = {Call{.bc = c.bc, .tc = c.tc, .lc = c.lc}};
  pc::TextScreen s = Viewing(book, "", setup);
  EXPECT_EQ(AttrAt(s, 2, 3), c.box) << c.what << ": box";
  // Row 5 is the last text line and has no link, so the cell shows the plain text colour.
  EXPECT_EQ(AttrAt(s, 5, 10), c.text) << c.what << ": text";
  // Link 1 is selected at the start, so the link's own colour can only be read from link 2.
  EXPECT_EQ(AttrAt(s, 4, 6), c.link) << c.what << ": link 2";
  EXPECT_EQ(AttrAt(s, 3, 6), c.selected) << c.what << ": link 1, selected";
  EXPECT_EQ(AttrAt(s, 5, 24), c.mark) << c.what << ": down mark";
}

// An override counts from 1 to 255; other values keep the screen's colour. The mark is the text
// attribute with its two halves swapped and the blink bit dropped: 0x1F gives 0xF1 and then 0x71,
// which is 113, and 135 (0x87) gives 0x78, which is 120. The selected bar is 15, except for a link
// on black, such as 15 itself, where it is 112 so that it stands out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Colours,
    testing::Values(ColourCase{"the screen's own", -1, -1, -1, 0x1E, 0x1F, 0x30, 15, 113},
                    ColourCase{"monochrome set", 7, 7, 15, 7, 7, 15, 112, 112},
                    ColourCase{"zero and negatives keep", 0, -5, -32768, 0x1E, 0x1F, 0x30, 15, 113},
                    ColourCase{"above 255 keeps", 256, 300, 32767, 0x1E, 0x1F, 0x30, 15, 113},
                    ColourCase{"blinking text: the mark does not blink", -1, 135, -1, 0x1E, 135, 0x30, 15, 120},
                    ColourCase{"link yellow on blue", -1, -1, 30, 0x1E, 0x1F, 30, 15, 113},
                    ColourCase{"link on black", -1, -1, 15, 0x1E, 0x1F, 15, 112, 113},
                    ColourCase{"only the box", 0x4F, -1, -1, 0x4F, 0x1F, 0x30, 15, 113}));

// ---- frames, shadows and marks ----

struct FrameCase {
  // The sign of boxType asks for the shadow and its size picks the frame: 1 single, 2 double, and
  // 5 draws the whole frame with character 5.
  const char* what;
  int boxType;
  uint8_t corner;
  bool shadow;
};

class Frames : public testing::TestWithParam<FrameCase> {};

TEST_P(Frames, BoxTypeGivesFrameAndShadow) {
  const FrameCase& c = GetParam();
  txtest::HelpBook book;
  // Rows 3-6, columns 10-31.
  book.screens = {{.left = 10, .top = 3, .width = 20, .boxType = c.boxType, .text = {"a", "b"}}};
  pc::TextScreen s = Viewing(book, "");
  EXPECT_EQ(CharAt(s, 3, 10), c.corner) << c.what;
  // The single and double frames have a corner character of their own here, 217 and 188; any other
  // type repeats its one character.
  EXPECT_EQ(CharAt(s, 6, 31), c.boxType == 1 ? 217 : c.corner == 201 ? 188 : c.corner) << c.what;
  const int shadowAttr = 8;
  // The ends of the shadow: its first and last rows on the right, two columns wide, and the first
  // and last cells of the row below. Only the attribute changes there, so the host's letter, 0x40
  // + row, must still be readable.
  for (auto [row, column] : {std::pair{4, 32}, {6, 33}, {7, 12}, {7, 33}}) {
    EXPECT_EQ(CharAt(s, row, column), 0x40 + row) << c.what << ": the characters underneath stay";
    EXPECT_EQ(AttrAt(s, row, column), c.shadow ? shadowAttr : 0x10 + column) << c.what << " " << row << "," << column;
  }
  // The nearest cells just outside: beside the top border, left of where the lower part begins,
  // below it, and right of it.
  for (auto [row, column] : {std::pair{3, 32}, {7, 11}, {8, 20}, {5, 34}})
    EXPECT_EQ(viewer_test::Cell(s, row, column), viewer_test::HostCell(row, column)) << c.what << ": beside the shadow";
}

INSTANTIATE_TEST_SUITE_P(Cases, Frames,
                         testing::Values(FrameCase{"single", 1, 218, false}, FrameCase{"double with shadow", -2, 201, true},
                                         FrameCase{"double", 2, 201, false},
                                         FrameCase{"character 5 with shadow", -5, 5, true}));

struct MarkCase {
  // The call opens scrn, and the keys lead to the second screen, whose marks are checked. With
  // scrn 2 and no keys there is no history; with scrn 1 and Enter there is one entry.
  const char* what;
  int lines;
  bool autoLink;
  int16_t scrn;      // the screen of the call
  const char* keys;  // leading to the second screen
  uint8_t top, bottom;  // characters beside the first and the last text line (0: the border)
};

class Marks : public testing::TestWithParam<MarkCase> {};

TEST_P(Marks, ShowAutoLinkingAndHistory) {
  const MarkCase& c = GetParam();
  txtest::HelpBook book;
  book.links = {{.target = 2, .text = "next"}};
  book.screens = {{.text = {"first"}, .links = {{.line = 1, .column = 2, .link = 1}}}};
  txtest::Screen second{.left = 10, .top = 5, .width = 20, .autoLink = c.autoLink};
  second.text.assign(static_cast<size_t>(c.lines), "second");
  book.screens.push_back(second);
  // A third screen gives PgDn a place to go, so that "PgDn PgUp" can fill the history and empty it
  // again.
  book.screens.push_back({.text = {"third"}});
  HostSetup setup;
  setup.calls = {Call{.scrn = c.scrn}};
  pc::TextScreen s = Viewing(book, c.keys, setup);
  // The right border is at 10 + 20 + 1 = 31, and the bottom border follows the text lines: row 9
  // for three lines, row 7 for one.
  const int right = 31, top = 5, bottom = 5 + c.lines + 1;
  // The marks mean nothing unless the second screen is the one shown, so a mismatch stops the test
  // here.
  ASSERT_EQ(viewer_test::TextAt(s, top + 1, 12, 6), "second") << c.what;
  EXPECT_EQ(CharAt(s, top + 1, right), c.top ? c.top : 179) << c.what;
  EXPECT_EQ(CharAt(s, bottom - 1, right), c.bottom ? c.bottom : 179) << c.what;
  if (c.top || c.bottom) {
    // With both marks present only the upper one's colour is read.
    EXPECT_EQ(AttrAt(s, c.top ? top + 1 : bottom - 1, right), 0x71) << c.what;
  }
}

// Character 24 is the up arrow and 25 the down arrow; the up mark depends on the history, the down
// mark on auto linking. With one text line both marks fall on the same cell, so top and bottom
// expect the same character, and the up mark wins when both apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, Marks,
    testing::Values(MarkCase{"no history, no auto linking", 3, false, 2, "", 0, 0},
                    MarkCase{"auto linking only", 3, true, 2, "", 0, 25},
                    MarkCase{"history only", 3, false, 1, "Enter", 24, 0},
                    MarkCase{"both", 3, true, 1, "Enter", 24, 25},
                    MarkCase{"one line, both: the up mark shows", 1, true, 1, "Enter", 24, 24},
                    MarkCase{"one line, auto linking only", 1, true, 2, "", 25, 25},
                    MarkCase{"history emptied again", 3, true, 2, "PgDn PgUp", 0, 25}));

// ---- long lines and links ----

TEST(Window, LongLinesAndLinksAreCutAtTheWindow) {
  txtest::HelpBook book;
  book.links = {{.target = 1, .text = "WXYZ"}, {.target = 1, .text = "edge"}, {.target = 1, .text = "L"}};
  // Rows 2-5, columns 3-14: text characters 1-9 on columns 5-13.
  book.screens = {{.left = 3, .top = 2, .width = 10, .boxColor = 0x1E, .textColor = 0x1F, .linkColor = 0x30,
                   .text = {"ABCDEFGHIJKL", "", "123456789"},
                   .links = {{.line = 1, .column = 8, .link = 1},
                             {.line = 2, .column = 6, .link = 2},
                             {.line = 3, .column = 1, .link = 3}}}};
  // Link 1 starts at character 8, column 12, so only W and X fit before the border at column 14.
  // It is also the selected link, which leaves links 2 and 3 in their own colour for the checks
  // below.
  pc::TextScreen s = Viewing(book, "");
  EXPECT_EQ(viewer_test::TextAt(s, 3, 5, 9), "ABCDEFGWX") << "character 10 and the link's rest not shown";
  EXPECT_EQ(CharAt(s, 3, 14), 179) << "the border stays";
  EXPECT_EQ(viewer_test::TextAt(s, 4, 5, 9), "     edge");
  // The link fills columns 10 to 13, and the extra cell of its bar lands on column 14. Only the
  // colour reaches the border there.
  EXPECT_EQ(AttrAt(s, 4, 14), 0x30) << "a link ending in character 9 paints the border cell";
  EXPECT_EQ(viewer_test::TextAt(s, 5, 5, 9), "L23456789");
  EXPECT_EQ(AttrAt(s, 5, 4), 0x30) << "the bar of a link at column 1 begins in the margin";
  // One column further left the border keeps its colour: the bar goes a single cell beyond the
  // text.
  EXPECT_EQ(AttrAt(s, 5, 3), 0x1E);
}

TEST(Window, ScreenWithoutLinksHidesTheCursor) {
  txtest::HelpBook book;
  book.screens = {{.text = {"no links here"}}};
  // Keys that move, follow or search must all cope with an empty list of links, and the viewing
  // has to go on until the script is used up.
  pc::TextScreen s = Viewing(book, "Tab Down Enter A");
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(viewer_test::TextAt(s, 2, 3, 13), "no links here");
}

TEST(Window, MoreLinesThanTheRoutineHoldsAreLeftOut) {
  txtest::HelpBook book;
  book.links = {{.target = 1, .text = "TOP"}, {.target = 1, .text = "LOW"}};
  txtest::Screen tall{.left = 1, .top = 1, .width = 20};
  for (int k = 1; k <= 27; ++k) tall.text.push_back("line " + std::to_string(k));
  tall.links = {{.line = 1, .column = 7, .link = 1}, {.line = 27, .column = 7, .link = 2}};
  book.screens = {tall};
  pc::TextScreen s = Viewing(book, "");
  EXPECT_EQ(viewer_test::TextAt(s, 2, 3, 9), "line 1TOP");
  EXPECT_EQ(viewer_test::TextAt(s, 25, 3, 8), "line 24 ");
}

}  // namespace
