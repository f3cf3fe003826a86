// The pop-up over a foreground program: the screen of the word under the
// cursor, colours, history kept between pop-ups, and everything of the
// interrupted program given back.
#include "tests/programs/tsr/tsr_fixture.hpp"

namespace tsr_test {
namespace {

// Windows of the demo book: left 10, top 5, width 40; text line k on row 5 + k
// from column 12; the right border in column 51.
constexpr int kTitleRow = 6;
// Screen column from 1; indexing into a Row() string needs one less.
constexpr int kTextColumn = 12;
// Left border 10, then 40 cells of width, then the border: 10 + 40 + 1 = 51.
constexpr int kRightBorder = 51;

class PopUpTest : public TsrTest {
 protected:
  // The base class has booted the machine and mounted the folder by now. A test that needs another
  // book writes the file again before Install.
  explicit PopUpTest(pc::MachineConfig config = {}) : TsrTest(config) { WriteProgram("DEMOHLP.EXE", DemoBook()); }
  // Returns void because ASSERT_TRUE needs it. The defaults give the mouse build without options.
  void Install(const std::string& tail = "", const tsr::ResidentBuild& build = tsr::kTxTsrM) {
    RunViewer(tail, kProgramPath, build);
    ASSERT_TRUE(machine->dos().lastRunStayedResident());
  }
};

TEST_F(PopUpTest, ShowsTheScreenOfTheWordUnderTheCursor) {
  Install();
  // The text starts in column 30, so ERFLAG fills columns 34 to 39 and the cursor is on its F.
  RunForegroundUntilScriptEnds({{20, 30, "See ERFLAG, or more."}}, 20, 36, "C-S-F1");
  EXPECT_TRUE(ScreenShows("Screen ERFLAG"));
  // Also checks the place: 13 characters, the length of "Screen ERFLAG", from the first text
  // column.
  EXPECT_EQ(Row(kTitleRow).substr(kTextColumn - 1, 13), "Screen ERFLAG");
}

TEST_F(PopUpTest, PopsUpOverAProgramWaitingForALineFromDos) {
  Install();
  // Calls RunForeground directly, since RunForegroundUntilScriptEnds offers no choice of wait. The
  // exception shows that the script ran out before the line was finished.
  EXPECT_THROW(RunForeground({{3, 5, "ERFLAG"}}, 3, 6, "C-S-F1", Wait::DosLine), pc::ScriptExhausted);
  EXPECT_TRUE(ScreenShows("Screen ERFLAG"));
}

TEST_F(PopUpTest, ColoursOfTheScreenOnAColourDisplay) {
  Install();
  // The cursor is on an empty screen, so no word is found and CONTENTS comes up.
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen CONTENTS"));
  EXPECT_EQ(AttributeAt(kTitleRow, kTextColumn), 0x1F);
  // The link's text begins at column 2 of its line, screen column 13; the cell before it is
  // expected in the link's attribute as well.
  EXPECT_EQ(AttributeAt(kTitleRow + 1, kTextColumn), 15);      // link 1, selected
  EXPECT_EQ(AttributeAt(kTitleRow + 2, kTextColumn), 0x70);    // link 2
}

// The option changes attributes only: 7 for text and border, 112 (0x70, reversed) for the selected
// link, 15 (bright) for the other. On a colour display without it the same cells hold 0x1F, 15 and
// 0x70.
TEST_F(PopUpTest, MonoOptionGivesMonochromeColoursOnAColourDisplay) {
  Install(" /b");
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen CONTENTS"));
  EXPECT_EQ(AttributeAt(kTitleRow, kTextColumn), 7);
  EXPECT_EQ(AttributeAt(kTitleRow - 1, kTextColumn), 7);     // the border
  EXPECT_EQ(AttributeAt(kTitleRow + 1, kTextColumn), 112);   // link 1, selected
  EXPECT_EQ(AttributeAt(kTitleRow + 2, kTextColumn), 15);    // link 2
}

class MonochromePopUpTest : public PopUpTest {
 protected:
  // The display must be chosen here, because the machine is booted in the TsrTest constructor.
  MonochromePopUpTest() : PopUpTest({.display = pc::Display::Monochrome}) {}
};

TEST_F(MonochromePopUpTest, MonochromeAdapterGetsMonochromeColoursWithoutTheOption) {
  Install();
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen CONTENTS"));
  EXPECT_EQ(AttributeAt(kTitleRow, kTextColumn), 7);
  EXPECT_EQ(AttributeAt(kTitleRow + 1, kTextColumn), 112);
  EXPECT_EQ(AttributeAt(kTitleRow + 2, kTextColumn), 15);
}

TEST_F(PopUpTest, ViewerWithoutMouseWaitsForAKey) {
  Install("", tsr::kTxTsr);
  // The script goes on after the hot key, so a pop-up that did not wait for a key would be gone by
  // the end of it.
  RunForegroundUntilScriptEnds({{4, 4, "INDEX"}}, 4, 5, "C-S-F1 tick:5");
  EXPECT_TRUE(ScreenShows("Screen INDEX"));
}

TEST_F(PopUpTest, ViewerWithoutMouseEndsOnEsc) {
  Install("", tsr::kTxTsr);
  // Esc ends the pop-up; the script then runs out while the foreground waits for its own key, so
  // the exception is expected here too.
  RunForegroundUntilScriptEnds({{4, 4, "INDEX"}}, 4, 5, "C-S-F1 tick:5 Esc");
  EXPECT_FALSE(ScreenShows("Screen INDEX"));
  // The word begins in column 4, index 3 of the row.
  EXPECT_EQ(Row(4).substr(3, 5), "INDEX");
}

TEST_F(PopUpTest, RightButtonPressesBeforeThePopUpAreNotTakenForEsc) {
  Install();
  // A right click ends a pop-up, as the next test shows; one left over from before the hot key
  // would close this one at once.
  RunForegroundUntilScriptEnds({}, 1, 1, "rclick:2,2 C-S-F1");
  EXPECT_TRUE(ScreenShows("Screen CONTENTS"));
}

TEST_F(PopUpTest, RightClickDuringThePopUpEndsIt) {
  Install();
  // Row 2, column 2 lies outside the window, so the click need not hit it.
  RunForegroundUntilScriptEnds({{9, 9, "word"}}, 1, 1, "C-S-F1 rclick:2,2");
  EXPECT_FALSE(ScreenShows("Screen CONTENTS"));
  EXPECT_EQ(Row(9).substr(8, 4), "word");
}

// Pop up, follow a link, leave; the next pop-up goes back with PgUp.
TEST_F(PopUpTest, HistoryLastsFromOnePopUpToTheNext) {
  Install();
  // The cursor is on the D of INDEX. The first Enter follows the link to KEYS and Esc leaves the
  // pop-up; the last Enter reaches the foreground and ends it, so no exception is expected.
  RunForeground({{12, 20, "about INDEX"}}, 12, 28, "C-S-F1 Enter Esc Enter");
  // No name matches here, so CONTENTS opens first. PgUp then goes to INDEX, the screen a link was
  // followed from, and not to KEYS, the one shown last.
  RunForegroundUntilScriptEnds({{12, 20, "nothing here"}}, 12, 22, "C-S-F1 PgUp");
  EXPECT_TRUE(ScreenShows("Screen INDEX"));
  EXPECT_EQ(AttributeAt(kTitleRow + 1, kTextColumn), 15);  // its link selected as it was left
}

TEST_F(PopUpTest, FirstWindowOfALaterPopUpShowsTheUpMark) {
  Install();
  RunForeground({{12, 20, "about INDEX"}}, 12, 28, "C-S-F1 Enter Esc Enter");
  RunForegroundUntilScriptEnds({{12, 20, "nothing here"}}, 12, 22, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen CONTENTS"));
  // Character 24 is the up arrow of the PC character set, drawn in the right border beside the
  // first text line.
  EXPECT_EQ(Row(kTitleRow)[kRightBorder - 1], 24);
}

TEST_F(PopUpTest, FirstPopUpShowsNoUpMark) {
  Install();
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen CONTENTS"));
  EXPECT_NE(Row(kTitleRow)[kRightBorder - 1], 24);
}

TEST_F(PopUpTest, FollowingALinkShowsItsScreen) {
  Install();
  // Link 1 leads to INDEX and is selected at first; Down moves to link 2, which leads to ERFLAG.
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1 Down Enter");
  EXPECT_TRUE(ScreenShows("Screen ERFLAG"));
}

TEST_F(PopUpTest, ProgramFileMovedAwayAfterInstallationOnlyRingsTheBell) {
  Install();
  // Moved on the host only after installing, so the resident copy fails when it opens the file for
  // the pop-up.
  std::filesystem::rename(folder.path() / "DEMOHLP.EXE", folder.path() / "MOVED.EXE");
  uint64_t bells = machine->bios().bells();
  pc::TextScreen shown;
  // Taken once the words and the cursor are in place, just before the foreground waits.
  beforeWaiting = [&](pc::Machine& m) { shown = pc::displayedScreen(m); };
  // With no pop-up open, Enter ends the foreground. Had one opened, Enter would have followed a
  // link and the script would have run out with an exception.
  RunForeground({{7, 7, "INDEX"}}, 7, 8, "C-S-F1 tick:3 Enter");
  EXPECT_EQ(machine->bios().bells(), bells + 1);
  pc::TextScreen after = pc::displayedScreen(*machine);
  EXPECT_EQ(after.cells, shown.cells);
  EXPECT_EQ(after.cursorRow, shown.cursorRow);
  EXPECT_EQ(after.cursorColumn, shown.cursorColumn);
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(PopUpTest, LinkToAScreenThatDoesNotExistShowsScreen1) {
  txtest::HelpBook book = DemoBook();
  // The book has five screens, so 40 is out of range; this is the target of the first link on
  // CONTENTS.
  book.links[0].target = 40;
  WriteProgram("DEMOHLP.EXE", book);
  Install();
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1 Enter");
  EXPECT_TRUE(ScreenShows("Screen CONTENTS"));
  EXPECT_EQ(Row(kTitleRow)[kRightBorder - 1], 24);  // the link was followed
}

// The program file on a drive that is no longer ready: the open fails back to
// the pop-up without DOS asking the user.
TEST_F(PopUpTest, DriveNotReadyOnlyRingsTheBellWithoutAPrompt) {
  folder.mountOn(*machine, 'A');
  RunViewer("", "A:\\DEMOHLP.EXE");
  ASSERT_TRUE(machine->dos().lastRunStayedResident());
  // Set after installing, which still has to read the help data from this drive.
  machine->dos().setDriveState('A', pc::DriveState::NotReady);
  uint64_t bells = machine->bios().bells();
  pc::TextScreen shown;
  pc::FarPtr criticalBefore;
  beforeWaiting = [&](pc::Machine& m) {
    shown = pc::displayedScreen(m);
    // Interrupt 24h is the DOS critical-error vector. The foreground's value has to be back after
    // the failed pop-up.
    criticalBefore = m.vector(0x24);
  };
  RunForeground({{7, 7, "INDEX"}}, 7, 8, "C-S-F1 tick:3 Enter");
  EXPECT_EQ(machine->bios().bells(), bells + 1);
  EXPECT_EQ(machine->dos().criticalPrompts(), 0u);
  EXPECT_EQ(pc::displayedScreen(*machine).cells, shown.cells);
  EXPECT_EQ(machine->vector(0x24), criticalBefore);
}

class NoMousePopUpTest : public PopUpTest {
 protected:
  // Boots without a mouse driver, while Install still picks the mouse build by default.
  NoMousePopUpTest() : PopUpTest({.mouse = false}) {}
};

TEST_F(NoMousePopUpTest, MouseBuildWorksFromTheKeyboardWithoutADriver) {
  Install();
  RunForegroundUntilScriptEnds({{4, 4, "KEYS"}}, 4, 5, "C-S-F1");
  EXPECT_TRUE(ScreenShows("Screen KEYS"));
}

TEST_F(NoMousePopUpTest, MouseBuildWithoutADriverEndsOnEsc) {
  Install();
  RunForegroundUntilScriptEnds({{4, 4, "KEYS"}}, 4, 5, "C-S-F1 Esc");
  EXPECT_FALSE(ScreenShows("Screen KEYS"));
  // Also shows that the foreground's text is back, not merely that the pop-up's title is gone.
  EXPECT_EQ(Row(4).substr(3, 4), "KEYS");
}

}  // namespace
}  // namespace tsr_test
