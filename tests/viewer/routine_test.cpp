// The viewer routine from a host program's side: error codes with the screen
// untouched, files given back, and the screen and cursor restored after Esc.
#include <gtest/gtest.h>

#include "pc/mouse/mouse.hpp"
#include "tests/viewer/viewer_machine.hpp"

namespace {

using viewer_test::Build;
using viewer_test::Call;
using viewer_test::HostSetup;
using viewer_test::ViewerMachine;

// The three windows share one place and size, with the screen's name as the only text: row 4,
// starting at column 7. No links and no auto linking are set; tests add what they need.
txtest::HelpBook ThreeScreens() {
  txtest::HelpBook book;
  for (const char* name : {"ONE", "TWO", "THREE"})
    book.screens.push_back({.name = name, .left = 5, .top = 3, .width = 30, .text = {name}});
  return book;
}

// filNam and scrn go into the call as they are, and erFlag is the code it must give back: positive
// for file errors, -1 for a file that is not a help file, -2 for a screen number outside the
// table.
struct ErrorCase {
  const char* what;
  const char* filNam;
  int16_t scrn;
  int16_t erFlag;
};

class RoutineError : public testing::TestWithParam<std::tuple<ErrorCase, Build>> {};

TEST_P(RoutineError, ReturnsTheCodeWithNothingDrawnAndNoFileOpen) {
  const auto& [c, build] = GetParam();
  ViewerMachine pc;
  pc.writeHelp(ThreeScreens(), "HELP.HLP");
  // Two ways not to be a help file: plenty of bytes with the wrong content, and too few of them.
  pc.writeFile("NOTHELP.TXT", std::vector<uint8_t>(200, 'x'));
  pc.writeFile("SHORT.HLP", {0xFC, 0xFD});
  // Position and shape differ from the HostSetup defaults, so a cursor that was moved or reset by
  // a failing call shows up.
  HostSetup setup{.build = build, .cursorRow = 7, .cursorColumn = 9, .cursorShape = 0x0B0C};
  setup.calls = {Call{.filNam = c.filNam, .scrn = c.scrn}};
  viewer_test::Outcome o = pc.run(setup);
  ASSERT_EQ(o.calls.size(), 1u) << c.what;
  EXPECT_EQ(o.calls[0].erFlag, c.erFlag) << c.what;
  EXPECT_EQ(o.calls[0].openFiles, 0) << c.what;
  EXPECT_TRUE(viewer_test::ShowsHostScreen(o.calls[0].screen)) << c.what;
  // The setup counts rows and columns from 1, the display from 0: row 7, column 9 becomes 6 and 8.
  EXPECT_EQ(o.calls[0].screen.cursorRow, 6) << c.what;
  EXPECT_EQ(o.calls[0].screen.cursorColumn, 8) << c.what;
  EXPECT_EQ(o.calls[0].screen.cursorShape, 0x0B0C) << c.what;
}

// 3 characters of drive and root plus 62 make 65. The case below keeps only a pointer to these
// characters, so the string has to live as long as the tests do.
const std::string kLongName = "C:\\" + std::string(62, 'A');

// The missing file with screen 0 fixes the order of the checks: -2 is wanted, not 53, so the
// screen number is refused before the file is looked for. With a help file of three screens, 4 is
// the first number too high. A missing directory has its own code, 76.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineError,
    testing::Combine(testing::Values(ErrorCase{"missing file", "C:\\MISSING.HLP", 1, 53},
                                     ErrorCase{"missing path", "C:\\NOWHERE\\HELP.HLP", 1, 76},
                                     ErrorCase{"missing file, screen 0", "C:\\MISSING.HLP", 0, -2},
                                     ErrorCase{"not a help file", "C:\\NOTHELP.TXT", 1, -1},
                                     ErrorCase{"too short for a header", "C:\\SHORT.HLP", 1, -1},
                                     ErrorCase{"screen 0", "C:\\HELP.HLP", 0, -2},
                                     ErrorCase{"negative screen", "C:\\HELP.HLP", -3, -2},
                                     ErrorCase{"one past the last screen", "C:\\HELP.HLP", 4, -2},
                                     ErrorCase{"empty name", "", 1, 64},
                                     ErrorCase{"name of 65 characters", kLongName.c_str(), 1, 64}),
                     testing::Values(Build::Ltxo, Build::Ltxom)));

// Makes 60 failing calls within one program, more than the 20 handles a DOS process has by
// default. A handle left open by either kind of failure would add up, and a later call would
// return another code than the expected one.
TEST(Routine, ManyFailingCallsUseUpNoFileHandles) {
  ViewerMachine pc;
  pc.writeHelp(ThreeScreens(), "HELP.HLP");
  pc.writeFile("NOTHELP.TXT", std::vector<uint8_t>(200, 'x'));
  HostSetup setup;
  // A new setup already holds one default call, which would shift the even and odd calls checked
  // below.
  setup.calls.clear();
  for (int k = 0; k < 30; ++k) {
    setup.calls.push_back({.filNam = "C:\\NOTHELP.TXT"});
    setup.calls.push_back({.filNam = "C:\\HELP.HLP", .scrn = 9});
  }
  viewer_test::Outcome o = pc.run(setup);
  ASSERT_EQ(o.calls.size(), 60u);
  for (size_t k = 0; k < o.calls.size(); ++k) {
    EXPECT_EQ(o.calls[k].erFlag, k % 2 == 0 ? -1 : -2) << "call " << k + 1;
    EXPECT_EQ(o.calls[k].openFiles, 0) << "call " << k + 1;
  }
}

// Row and column are 1-based, and the keys must end with the viewing being left, since the checks
// look at the host program after the call.
struct RestoreCase {
  const char* what;
  int row, column;
  uint16_t shape;
  const char* keys;
};

class RoutineRestore : public testing::TestWithParam<std::tuple<RestoreCase, Build>> {};

TEST_P(RoutineRestore, EscGivesBackScreenCursorAndFile) {
  const auto& [c, build] = GetParam();
  txtest::HelpBook book = ThreeScreens();
  book.links = {{.target = 2, .text = "two"}};
  book.screens[0].links = {{.line = 1, .column = 5, .link = 1}};
  // The negative type adds a shadow, so cells outside the frame are changed as well and have to be
  // put back.
  book.screens[0].boxType = -2;
  // Auto linking on screen 2 lets PgDn lead on to screen 3: "Enter PgDn PgUp Esc" goes 1, 2, 3, 2
  // and out.
  book.screens[1].autoLink = true;
  ViewerMachine pc;
  pc.writeHelp(book);
  HostSetup setup{.build = build, .cursorRow = c.row, .cursorColumn = c.column, .cursorShape = c.shape};
  viewer_test::Outcome o = pc.run(setup, c.keys);
  // If the keys ran out inside the viewing, the host program never got past the call, and there
  // would be no result to check.
  ASSERT_FALSE(o.scriptUsedUp) << c.what;
  ASSERT_EQ(o.calls.size(), 1u);
  const viewer_test::AfterCall& after = o.calls[0];
  // AfterCall starts with 99 here, so 0 shows that the routine really set the flag.
  EXPECT_EQ(after.erFlag, 0) << c.what;
  EXPECT_EQ(after.openFiles, 0) << c.what;
  EXPECT_TRUE(viewer_test::ShowsHostScreen(after.screen)) << c.what;
  EXPECT_EQ(after.screen.cursorRow, c.row - 1) << c.what;
  EXPECT_EQ(after.screen.cursorColumn, c.column - 1) << c.what;
  EXPECT_EQ(after.screen.cursorShape, c.shape) << c.what;
  if (build == Build::Ltxom) {
    EXPECT_TRUE(after.mouseVisible) << c.what << ": the mouse cursor stays shown";
  }
}

// In 0x2607 the start line has bit 5 set, which hides a text cursor; it must come back hidden. Row
// 25, column 80 is the last cell of the display. The key x matches no link, as the only one begins
// with t.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineRestore,
    testing::Combine(testing::Values(RestoreCase{"Esc at once", 12, 40, 0x0607, "Esc"},
                                     RestoreCase{"hidden cursor", 1, 1, 0x2607, "Esc"},
                                     RestoreCase{"block cursor at the corner", 25, 80, 0x000D, "Esc"},
                                     RestoreCase{"after a link and a page", 5, 5, 0x0607, "Enter PgDn PgUp Esc"},
                                     RestoreCase{"after keys that do nothing", 3, 3, 0x0607, "PgUp F5 x Esc"}),
                     testing::Values(Build::Ltxo, Build::Ltxom)));

// The window covers rows 3 to 5 and columns 5 to 36, so the click lies well outside it: the right
// button ends the viewing wherever it is pressed here.
TEST(Routine, RightClickEndsTheViewingLikeEsc) {
  ViewerMachine pc;
  pc.writeHelp(ThreeScreens());
  viewer_test::Outcome o = pc.run({.build = Build::Ltxom}, "rclick:20,70");
  ASSERT_FALSE(o.scriptUsedUp);
  ASSERT_EQ(o.calls.size(), 1u);
  EXPECT_EQ(o.calls[0].erFlag, 0);
  EXPECT_TRUE(viewer_test::ShowsHostScreen(o.calls[0].screen));
}

TEST(Routine, MouseBuildWithoutADriverFoundWorksFromTheKeyboard) {
  ViewerMachine pc;
  txtest::HelpBook book = ThreeScreens();
  book.screens[0].autoLink = true;
  pc.writeHelp(book);
  viewer_test::Outcome o = pc.run({.build = Build::Ltxom, .initMouse = false}, "PgDn");
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(viewer_test::TextAt(o.screen, 4, 7, 3), "TWO");
  // The script ran out inside the routine, so the host's own MouseShow after the call was not
  // reached and cannot be what is seen here.
  EXPECT_FALSE(pc.machine().mouse()->cursorVisible()) << "the routine does not show the mouse itself";
}

TEST(Routine, ScreenNumberIsTheCallersOwn) {
  ViewerMachine pc;
  pc.writeHelp(ThreeScreens());
  HostSetup setup;
  // Each Esc ends one call, and the next call opens the file afresh with its own screen number.
  setup.calls = {Call{.scrn = 3}, Call{.scrn = 2}};
  viewer_test::Outcome o = pc.run(setup, "Esc Esc");
  ASSERT_EQ(o.calls.size(), 2u);
  EXPECT_EQ(o.calls[0].erFlag, 0);
  EXPECT_EQ(o.calls[1].erFlag, 0);
}

}  // namespace
