// Moving the selection between links, following links, paging on and going
// back through the history, from the keyboard in both builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/viewer_machine.hpp"
#include "viewer/viewer_core.hpp"

namespace {

using viewer_test::Build;
using viewer_test::Call;
using viewer_test::HostSetup;

// ---- the selection on the state alone ----

viewer::ViewerState WithLinksAt(const std::vector<std::pair<int, int>>& lineColumn) {
  // Fills in only what the selection works on: the links in reading order and a slot count that
  // agrees with them. The selection keeps its initial value, so a test that wants another starting
  // link sets it afterwards.
  viewer::ViewerState state;
  for (auto [line, column] : lineColumn)
    state.view.links.push_back({.line = static_cast<uint8_t>(line), .column = static_cast<uint8_t>(column)});
  state.view.slotCount = static_cast<uint16_t>(state.view.links.size());
  return state;
}

// Link numbers are 1-based, so link 1 is the first pair given to WithLinksAt; direction is +1 for
// down and -1 for up.
struct VerticalCase {
  const char* what;
  int16_t from;
  int direction;
  int16_t to;
};

class MoveVertical : public testing::TestWithParam<VerticalCase> {};

// Links at (1,5) (1,30) (2,5) (2,30) (3,10).
TEST_P(MoveVertical, PicksTheNearestLinkOnTheNextLine) {
  const VerticalCase& c = GetParam();
  viewer::ViewerState state = WithLinksAt({{1, 5}, {1, 30}, {2, 5}, {2, 30}, {3, 10}});
  state.selected = c.from;
  viewer::MoveVertical(state, c.direction);
  EXPECT_EQ(state.selected, c.to) << c.what;
}

// Up from link 5 at (3,10) wants (2,10): link 4 at (2,30) is 20 columns off and link 3 at (2,5)
// only 5, so link 3 is taken. Up from link 2 at (1,30) there is no line above, and the only link
// before it, link 1, is selected instead.
INSTANTIATE_TEST_SUITE_P(Cases, MoveVertical,
                         testing::Values(VerticalCase{"down onto the same column", 1, +1, 3},
                                         VerticalCase{"down to the end link", 3, +1, 5},
                                         VerticalCase{"up, stopped by a growing distance", 5, -1, 3},
                                         VerticalCase{"down from the last wraps", 5, +1, 1},
                                         VerticalCase{"up from the first wraps", 1, -1, 5},
                                         VerticalCase{"down from the right column", 2, +1, 4},
                                         VerticalCase{"up from the first line's right", 2, -1, 1}));

TEST(MoveVerticalTies, TheEndLinkStaysSelectedOnATie) {
  // Down from (1,10): wanted (2,10); (2,5) and (2,15) are both 5 away.
  viewer::ViewerState state = WithLinksAt({{1, 10}, {2, 5}, {2, 15}});
  // Links 2 and 3 are equally near, but link 3 is also the last of the list, and there the later
  // link of a tie is kept.
  viewer::MoveVertical(state, +1);
  EXPECT_EQ(state.selected, 3);
  // Before the end, the first link met wins the tie.
  state = WithLinksAt({{1, 10}, {2, 5}, {2, 15}, {3, 1}});
  // The new state starts from link 1 again. The added link at (3,1) makes link 4 the end of the
  // list, so link 3 loses its privilege and link 2, met first, keeps the tie.
  viewer::MoveVertical(state, +1);
  EXPECT_EQ(state.selected, 2);
}

// The history holds 64 entries, so the 65th push moves screen 1 out and leaves screens 2 to 65 in
// order, oldest first. The link number changes with the screen to show that both are stored
// together: for screen 65 it is 65 % 7 + 1 = 3.
TEST(PushHistory, AFullHistoryDropsTheOldest) {
  viewer::ViewerState state;
  for (int16_t screen = 1; screen <= 65; ++screen) {
    state.currentScreen = screen;
    state.selected = static_cast<int16_t>(screen % 7 + 1);
    viewer::PushHistory(state);
  }
  EXPECT_EQ(state.history.count, 64);
  EXPECT_EQ(state.history.entries[0].screen, 2);
  EXPECT_EQ(state.history.entries[63].screen, 65);
  EXPECT_EQ(state.history.entries[63].link, 65 % 7 + 1);
}

// ---- keys in the emulated PC ----

// Link k on text line k at character 2: selected link k puts the cursor on
// row k + 1 (0-based row k), column 4.
txtest::HelpBook LinksOnLines(const std::vector<std::string>& texts) {
  txtest::HelpBook book;
  txtest::Screen screen{.name = "LINKS", .left = 1, .top = 1, .width = 30};
  for (size_t k = 0; k < texts.size(); ++k) {
    book.links.push_back({.target = 2, .text = texts[k]});
    // The line itself stays empty, so what is seen there comes from the link alone.
    screen.text.push_back("");
    screen.links.push_back({.line = static_cast<int>(k + 1), .column = 2, .link = static_cast<int>(k + 1)});
  }
  book.screens = {screen, {.name = "OTHER", .text = {"other"}}};
  return book;
}

// Gives the selected link's number for a book made by LinksOnLines. The window's top border takes
// 0-based row 0, so text line k is on 0-based row k and the cursor row needs no conversion. A
// hidden cursor or a wrong column is reported as a failure here, but the row is still returned.
int SelectedLine(const pc::TextScreen& s) {
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.cursorColumn, 3);
  return s.cursorRow;
}

// A key script and the 1-based number of the link that must be selected after it.
struct KeyCase {
  const char* keys;
  int selected;
};

class SelectionKeys : public testing::TestWithParam<std::tuple<KeyCase, Build>> {};

TEST_P(SelectionKeys, MoveAndWrap) {
  const auto& [c, build] = GetParam();
  pc::TextScreen s = viewer_test::ViewingScreen(LinksOnLines({"one", "two", "three"}), c.keys, {.build = build});
  EXPECT_EQ(SelectedLine(s), c.selected) << c.keys;
  for (int k = 1; k <= 3; ++k) {
    // Column 3 is the cell before the link's first character at column 4. The bar covers that cell
    // too, so its attribute tells a selected link (15) from the others (0x70) without looking at
    // the text.
    EXPECT_EQ(viewer_test::AttrAt(s, k + 1, 3), k == c.selected ? 15 : 0x70) << c.keys << ": the bar of link " << k;
  }
}

// From link 1, three Tabs go 2, 3 and back to 1, while one S-Tab wraps straight to 3. In the last
// case PgUp finds no history and the screen does not turn auto linking on for PgDn, so the
// selection stays where it was. Combine runs each script in both builds.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionKeys,
                         testing::Combine(testing::Values(KeyCase{"", 1}, KeyCase{"Tab", 2}, KeyCase{"Tab Tab Tab", 1},
                                                          KeyCase{"S-Tab", 3}, KeyCase{"S-Tab S-Tab", 2},
                                                          KeyCase{"Right", 2}, KeyCase{"Left", 3}, KeyCase{"Space", 2},
                                                          KeyCase{"Down", 2}, KeyCase{"Up", 3},
                                                          KeyCase{"Down Down Down", 1}, KeyCase{"Tab Up", 1},
                                                          KeyCase{"F5 Home PgUp PgDn", 1}),
                                          testing::Values(Build::Ltxo, Build::Ltxom)));

// Uses the same five positions as the MoveVertical cases, this time through the keyboard and the
// cursor on the display. Down goes from link 1 to 3, a second Down to 5, and Up from there returns
// to 3, not to 4.
TEST(SelectionKeys, TheFiveLinkExampleFromTheKeyboard) {
  txtest::HelpBook book;
  txtest::Screen screen{.left = 1, .top = 1, .width = 40, .text = {"", "", ""}};
  const std::vector<std::pair<int, int>> at = {{1, 5}, {1, 30}, {2, 5}, {2, 30}, {3, 10}};
  for (size_t k = 0; k < at.size(); ++k) {
    book.links.push_back({.target = 1, .text = "L" + std::to_string(k + 1)});
    screen.links.push_back({.line = at[k].first, .column = at[k].second, .link = static_cast<int>(k + 1)});
  }
  book.screens = {screen};
  for (auto [keys, line, column] : {std::tuple{"Down", 2, 5}, {"Down Down", 3, 10}, {"Down Down Up", 2, 5}}) {
    pc::TextScreen s = viewer_test::ViewingScreen(book, keys);
    EXPECT_EQ(s.cursorRow, line) << keys;
    // Border and margin put character c on 1-based column c + 2, which is c + 1 counted from 0;
    // character 10 gives 11.
    EXPECT_EQ(s.cursorColumn, column + 1) << keys;
  }
}

class FirstLetter : public testing::TestWithParam<KeyCase> {};

// The search starts after the selected link and wraps, so a repeated letter visits its links in
// turn. SelectedLine also checks that the cursor stands on the start of the link, even where the
// link's text begins with blanks.
TEST_P(FirstLetter, CyclesThroughTheLinksWithThatLetter) {
  const KeyCase& c = GetParam();
  pc::TextScreen s =
      viewer_test::ViewingScreen(LinksOnLines({"Apple", "banana", "Avocado", "  cherry", "1st", "?"}), c.keys);
  EXPECT_EQ(SelectedLine(s), c.selected) << c.keys;
}

// Tab selects link 2, A then finds Avocado (3), and another A wraps to Apple (1). Case makes no
// difference, blanks before "cherry" are passed over, and a letter without a link, Z, leaves link
// 2 selected. B from banana comes round to banana itself.
INSTANTIATE_TEST_SUITE_P(Cases, FirstLetter,
                         testing::Values(KeyCase{"Tab A", 3}, KeyCase{"Tab A A", 1}, KeyCase{"Tab A A A", 3},
                                         KeyCase{"Tab a", 3}, KeyCase{"Tab Z", 2}, KeyCase{"B", 2},
                                         KeyCase{"Tab B", 2}, KeyCase{"c", 4}, KeyCase{"1", 5}, KeyCase{"?", 6},
                                         KeyCase{"Tab Tab Tab A", 1}));

// ---- screens and history ----

// Screen k shows "screen k" on its second line and links to screen k + 1
// (the last one to itself); auto linking on every screen.
txtest::HelpBook Chain(int count) {
  txtest::HelpBook book;
  for (int k = 1; k <= count; ++k) {
    // The last screen points to itself so that its link still has a target inside the table.
    book.links.push_back({.target = k < count ? k + 1 : k, .text = "next"});
    book.screens.push_back({.name = "S" + std::to_string(k), .left = 1, .top = 1, .width = 30, .autoLink = true,
                            .text = {"", "screen " + std::to_string(k)},
                            .links = {{.line = 1, .column = 2, .link = k}}});
  }
  return book;
}

// Reads 12 cells of the second text line, enough for "screen 66", and cuts the blanks after it. On
// a blank line find_last_not_of gives npos, and npos + 1 is 0, so the result is an empty string.
std::string Shown(const pc::TextScreen& s) {
  std::string line = viewer_test::TextAt(s, 3, 3, 12);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// The blank after each key, the last one included, lets two results be joined into one script.
std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int k = 0; k < times; ++k) keys += key + " ";
  return keys;
}

struct ScreenCase {
  const char* what;
  std::string keys;
  const char* shown;
};

class Screens : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, FollowPageAndGoBack) {
  const ScreenCase& c = GetParam();
  pc::TextScreen s = viewer_test::ViewingScreen(Chain(3), c.keys);
  EXPECT_EQ(Shown(s), c.shown) << c.what;
}

// With three screens, the third PgDn has nowhere to go and must not enter the history either:
// after "PgDn PgDn PgDn" a single PgUp leads to screen 2, not to screen 3 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, Screens,
    testing::Values(ScreenCase{"first screen", "", "screen 1"}, ScreenCase{"follow a link", "Enter", "screen 2"},
                    ScreenCase{"page on", "PgDn", "screen 2"}, ScreenCase{"PgUp at the start", "PgUp", "screen 1"},
                    ScreenCase{"PgDn on the last screen", "PgDn PgDn PgDn PgDn", "screen 3"},
                    ScreenCase{"back once", "PgDn PgDn PgDn PgUp", "screen 2"},
                    ScreenCase{"back to the start", "Enter PgDn PgUp PgUp", "screen 1"},
                    ScreenCase{"back past the start", "Enter PgUp PgUp PgUp", "screen 1"}));

TEST(Screens, TheSixtyFifthLinkDropsTheFirstScreenLeft) {
  // Following 65 links leaves screens 1 to 65 behind; the history keeps 2 to 65. Then 64 PgUps
  // walk back to screen 2, and further ones change nothing.
  pc::TextScreen s = viewer_test::ViewingScreen(Chain(66), Repeat("Enter", 65));
  EXPECT_EQ(Shown(s), "screen 66");
  s = viewer_test::ViewingScreen(Chain(66), Repeat("Enter", 65) + Repeat("PgUp", 64));
  EXPECT_EQ(Shown(s), "screen 2") << "64 entries lead back to the screen left second";
  // The window starts at column 1 and is 30 wide, so its right border is at 1 + 30 + 1 = 32; row 2
  // is the first text line, where an up mark would replace the border's character 179.
  EXPECT_EQ(viewer_test::CharAt(s, 2, 32), 179) << "no up mark: the history is empty";
  s = viewer_test::ViewingScreen(Chain(66), Repeat("Enter", 65) + Repeat("PgUp", 66));
  EXPECT_EQ(Shown(s), "screen 2");
}

// A history entry holds the link as well as the screen. The selection must therefore come back to
// link 3, which was followed, and not to link 1 as on a first visit.
TEST(Screens, PgUpBringsBackTheSelectedLink) {
  txtest::HelpBook book = LinksOnLines({"one", "two", "three"});
  pc::TextScreen s = viewer_test::ViewingScreen(book, "Tab Tab Enter");
  EXPECT_EQ(viewer_test::TextAt(s, 2, 3, 5), "other");
  s = viewer_test::ViewingScreen(book, "Tab Tab Enter PgUp");
  EXPECT_EQ(SelectedLine(s), 3);
}

TEST(Screens, PgDnWithoutAutoLinkingDoesNothing) {
  txtest::HelpBook book = Chain(3);
  book.screens[0].autoLink = false;
  EXPECT_EQ(Shown(viewer_test::ViewingScreen(book, "PgDn")), "screen 1");
}

struct TargetCase {
  const char* what;
  int target;  // of the link on screen 2; 0 with an empty slot
  bool emptySlot;
};

class OutOfTableTargets : public testing::TestWithParam<TargetCase> {};

// Screen 1 is shown instead, and paging goes on from there.
TEST_P(OutOfTableTargets, ShowScreenOne) {
  const TargetCase& c = GetParam();
  txtest::HelpBook book = Chain(3);
  book.links[1].target = c.target;
  if (c.emptySlot) book.screens[1].links[0].link = 0;
  HostSetup setup;
  // The viewing starts on screen 2, whose link is the altered one, so that a change to screen 1
  // can be told from staying in place.
  setup.calls = {Call{.scrn = 2}};
  EXPECT_EQ(Shown(viewer_test::ViewingScreen(book, "Enter", setup)), "screen 1") << c.what;
  EXPECT_EQ(Shown(viewer_test::ViewingScreen(book, "Enter PgDn", setup)), "screen 2") << c.what;
  // The jump to screen 1 counts as an ordinary step: screen 2 went into the history and PgUp finds
  // it there.
  EXPECT_EQ(Shown(viewer_test::ViewingScreen(book, "Enter PgUp", setup)), "screen 2") << c.what;
}

// The table has three screens, so 4 is the first number above it; 40000 would also turn negative
// if it were taken as a signed 16-bit number.
INSTANTIATE_TEST_SUITE_P(Cases, OutOfTableTargets,
                         testing::Values(TargetCase{"target 0", 0, false}, TargetCase{"above screenCount", 4, false},
                                         TargetCase{"far above", 40000, false}, TargetCase{"empty slot", 0, true}));

}  // namespace
