// The stand-alone viewer's start-up and ending, run in the booted PC: start
// lines, colours, the shaded background, the DOS screen and cursor given
// back, and the error report.
#include <gtest/gtest.h>

#include <filesystem>

#include "pc/dos/dos.hpp"
#include "pc/mouse/mouse.hpp"
#include "tests/programs/exe/exe_machine.hpp"

namespace exe_test {

namespace {

// Character B1h is the medium shade of code page 437. The tests expect it with attribute 113 (71h)
// when the viewer runs in its own colours.
constexpr uint8_t kShade = 0xB1;
constexpr int kDosRow = 10;  // where the DOS cursor stands before the run

// The DOS screen as the program saved it: the pattern with the two start
// lines written over rows 10 and 11 (characters only) and the error report,
// when there is one, on row 12.
uint16_t ExpectedDosCell(Build build, int row, int column, const std::string& report = "") {
  // StartLines parts its lines with CR LF, so the second line starts two characters after the
  // first ends, and its length is the distance from there to the next CR LF. The third line is
  // empty and needs no variable.
  std::string lines = StartLines(build);
  std::string first = lines.substr(0, lines.find("\r\n"));
  std::string second = lines.substr(first.size() + 2, lines.find("\r\n", first.size() + 2) - first.size() - 2);
  // The report lands on the row of the empty third line. With the default empty report no column
  // of row 12 matches, and the plain pattern is expected there.
  const std::string* text = row == kDosRow ? &first : row == kDosRow + 1 ? &second : row == kDosRow + 2 ? &report : nullptr;
  uint16_t cell = txtest::HostCell(row, column);
  // Columns count from 1 and the string from 0. Only the low byte is replaced: row 10, column 3
  // holds 134Ah in the pattern, and under a text whose third character is r (72h) it becomes
  // 1372h.
  if (text && column <= static_cast<int>(text->size()))
    cell = static_cast<uint16_t>((cell & 0xFF00) | static_cast<uint8_t>((*text)[column - 1]));
  return cell;
}

// Compares all 2000 cells of rows 1 to 25. The counter moves only on a mismatch, so the first five
// wrong cells are listed one by one and the rest show only in the final count.
void ExpectDosScreenBack(const Outcome& o, Build build, const std::string& report = "") {
  int wrong = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (Cell(o.screen, row, column) != ExpectedDosCell(build, row, column, report) && wrong++ < 5)
        ADD_FAILURE() << "cell " << row << "," << column << " is " << std::hex << Cell(o.screen, row, column);
  EXPECT_EQ(wrong, 0);
}

// Runs each start-up test once for either build, so what is checked here must hold with and
// without the mouse.
class StartUp : public testing::TestWithParam<Build> {
 protected:
  // The two fields not named here keep their defaults, so the program path is C:\TXEXE.EXE for
  // both builds and every bound file is written under that name.
  ViewerRun viewerRun(std::string script = "Esc", std::string tail = "") {
    return {.build = GetParam(), .tail = std::move(tail), .script = std::move(script)};
  }
};

TEST_P(StartUp, SignsOnViewsAndGivesTheDosScreenAndCursorBack) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  pc.drawDosScreen(kDosRow, 1, 0x2607);  // the cursor hidden
  Outcome o = pc.run(viewerRun());
  EXPECT_FALSE(o.scriptUsedUp);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.standardOutput, StartLines(GetParam()));
  ExpectDosScreenBack(o, GetParam());
  // At column 1 of the empty start line, visible, its shape kept.
  EXPECT_EQ(o.screen.cursorRow + 1, kDosRow + 2);
  EXPECT_EQ(o.screen.cursorColumn + 1, 1);
  EXPECT_EQ(o.screen.cursorShape, 0x0607);
}

TEST_P(StartUp, CursorComesToColumnOneWhereverTheDosScreenHadIt) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  // From column 70 only 11 cells are left on row 3, so the second start line moves down to row 5.
  // The expected row therefore depends on where the sign-on began.
  pc.drawDosScreen(3, 70);  // the sign-on line runs on into row 4; the empty line is row 6
  Outcome o = pc.run(viewerRun());
  EXPECT_EQ(o.screen.cursorRow + 1, 6);
  EXPECT_EQ(o.screen.cursorColumn + 1, 1);
  EXPECT_TRUE(o.screen.cursorVisible);
}

TEST_P(StartUp, ShowsScreenOneOverTheShadedBackground) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  pc.drawDosScreen(kDosRow, 1);
  // With an empty script the run stops at the first wait for a key, which leaves the open help
  // screen in the outcome.
  Outcome o = pc.run(viewerRun(""));
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 1, kFirstLeft + 2, 16), "The first screen");
  // These cells lie outside the help screen, which starts at row 5, column 10. Cell 1,1 is left
  // out because TXEXEM shows its pointer there with a changed attribute.
  for (auto [row, column] : {std::pair{1, 2}, {2, 1}, {25, 80}, {13, 11}, {20, 40}, {4, 60}}) {
    EXPECT_EQ(CharAt(o.screen, row, column), kShade) << row << "," << column;
    EXPECT_EQ(AttrAt(o.screen, row, column), 113) << row << "," << column;
  }
}

TEST_P(StartUp, FollowsALinkAndComesBack) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  pc.drawDosScreen(kDosRow, 1);
  // Enter alone is enough: the first link is already selected when the screen opens.
  Outcome o = pc.run(viewerRun("Enter"));
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, 9, 22, 17), "The second screen");
  // Row 6, column 12 held the first letter of screen 1. Shade there shows that the old screen was
  // taken away before the new one was drawn, not merely covered in part.
  EXPECT_EQ(CharAt(o.screen, kFirstTop + 1, kFirstLeft + 2), kShade);

  ExeMachine again;
  again.writeBound("TXEXE.EXE", TwoScreens());
  // The first machine was stopped in the middle of viewing, so the way back is run from the start
  // on a fresh one.
  o = again.run(viewerRun("Enter PgUp"));
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 1, kFirstLeft + 2, 16), "The first screen");
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 4, kFirstLeft + 2, 12), "Second again");
}

TEST_P(StartUp, ProgramWithoutHelpDataReportsMinusOneAfterTheScreenIsBack) {
  ExeMachine pc;
  // The bare image is written with no book behind it, so the file opens but holds nothing to show.
  pc.writeFile("TXEXE.EXE", ProgramImage());
  pc.drawDosScreen(kDosRow, 1);
  Outcome o = pc.run(viewerRun(""));  // no key needed: the routine returns at once
  EXPECT_FALSE(o.scriptUsedUp);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.standardOutput, StartLines(GetParam()) + "Program terminated with error: -1 \r\n");
  ExpectDosScreenBack(o, GetParam(), "Program terminated with error: -1 ");
  // The report is written on row 12 and ends with CR LF, which takes the cursor to row 13.
  EXPECT_EQ(o.screen.cursorRow + 1, kDosRow + 3);
  EXPECT_EQ(o.screen.cursorColumn + 1, 1);
}

// The generator puts the build into the test name in place of an index. GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Builds, StartUp, testing::Values(Build::TxExe, Build::TxExeM),
                         [](const testing::TestParamInfo<Build>& info) {
                           return std::string(info.param == Build::TxExe ? "TxExe" : "TxExeM");
                         });

// ---- colours ----

struct ColourCase {
  // Becomes part of the test name, so it must be unique and free of blanks and punctuation.
  const char* name;
  pc::Display display;
  const char* tail;
  // The expected result: true for the monochrome set of attributes, false for the program's own
  // colours.
  bool mono;
};

class Colours : public testing::TestWithParam<ColourCase> {};

TEST_P(Colours, ChoosesOwnOrMonochromeColours) {
  const ColourCase& c = GetParam();
  // The display type is part of the configuration the PC boots with, so each case needs a machine
  // of its own.
  ExeMachine pc({.display = c.display});
  pc.writeBound("TXEXE.EXE", TwoScreens());
  Outcome o = pc.run({.tail = c.tail, .script = ""});
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(CharAt(o.screen, 25, 80), kShade);
  EXPECT_EQ(AttrAt(o.screen, 25, 80), c.mono ? 0x07 : 113);
  EXPECT_EQ(AttrAt(o.screen, kFirstTop, kFirstLeft), c.mono ? 0x07 : kBoxColour);
  EXPECT_EQ(AttrAt(o.screen, kFirstTop + 1, kFirstLeft + 2), c.mono ? 0x07 : kTextColour);
  // The second link, not selected, in the link colour.
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 4, kFirstLeft + 2, 6), "Second");
  EXPECT_EQ(AttrAt(o.screen, kFirstTop + 4, kFirstLeft + 2), c.mono ? 0x0F : kLinkColour);
}

// The switch counts in either case and anywhere in the tail, even inside a word, but the slash
// must stand directly before the B. A monochrome or Hercules adapter brings the monochrome set
// without it, whereas a VGA with a monochrome display keeps the program's colours.
INSTANTIATE_TEST_SUITE_P(
    Cases, Colours,
    testing::Values(ColourCase{"Colour", pc::Display::VgaColour, "", false},
                    ColourCase{"LowerB", pc::Display::VgaColour, " /b", true},
                    ColourCase{"UpperB", pc::Display::VgaColour, " /B", true},
                    ColourCase{"InsideAWord", pc::Display::VgaColour, " x/by", true},
                    ColourCase{"OtherOption", pc::Display::VgaColour, " /X B", false},
                    ColourCase{"MonochromeAdapter", pc::Display::Monochrome, "", true},
                    ColourCase{"Hercules", pc::Display::Hercules, "", true},
                    ColourCase{"VgaMonochromeDisplay", pc::Display::VgaMonochrome, "", false}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// ---- errors of the viewer routine ----

struct ErrorCase {
  // Selects the preparation in the test body as well as naming the test, so renaming a case here
  // without changing the comparisons there drops its set-up.
  const char* name;
  int16_t erFlag;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

// Missing matches neither comparison, so no program file is written for it at all.
TEST_P(Errors, AreReportedAfterTheScreenIsBack) {
  ExeMachine pc;
  std::string name = GetParam().name;
  if (name == "NoScreens") pc.writeBound("TXEXE.EXE", txtest::HelpBook{});
  if (name == "ReadOnly") {
    pc.writeBound("TXEXE.EXE", TwoScreens());
    // The file keeps its book and can be read, but write permission is gone. That alone is enough
    // to end the viewer with 75.
    std::filesystem::permissions(pc.folder().path() / "TXEXE.EXE", std::filesystem::perms::owner_read |
                                                                       std::filesystem::perms::group_read |
                                                                       std::filesystem::perms::others_read);
  }
  pc.drawDosScreen(kDosRow, 1);
  Outcome o = pc.run({.script = ""});
  // The script is empty, so any wait for a key would have used it up. False here means the viewer
  // routine returned by itself.
  EXPECT_FALSE(o.scriptUsedUp);
  std::string report = "Program terminated with error: " + std::to_string(GetParam().erFlag) + " ";
  EXPECT_EQ(o.standardOutput, StartLines(Build::TxExe) + report + "\r\n");
  ExpectDosScreenBack(o, Build::TxExe, report);
}

INSTANTIATE_TEST_SUITE_P(Cases, Errors,
                         testing::Values(ErrorCase{"Missing", 53}, ErrorCase{"ReadOnly", 75},
                                         ErrorCase{"NoScreens", -2}),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---- DOS 2: the name field ----

TEST(NameField, UnderDos2NamesTheFileOnTheCurrentDrive) {
  ExeMachine pc({.dosMajor = 2, .dosMinor = 11});
  txtest::HostFolder other;
  other.write("BOUND.EXE", txtest::BoundProgramBytes(ProgramImage(), TwoScreens()));
  other.mountOn(pc.machine(), 'D');
  pc.machine().dos().setDefaultDrive('D');
  // The path names a file that was not written on C:, so only the name field, looked up on current
  // drive D:, can lead to the book. The field is always 12 characters, here 9 and three blanks.
  Outcome o = pc.run({.script = "", .nameField = "BOUND.EXE   ", .dosPath = "C:\\TXEXE.EXE"});
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 1, kFirstLeft + 2, 16), "The first screen");
}

TEST(NameField, UnderDos2TheDeliveredNameFindsNoFile) {
  ExeMachine pc({.dosMajor = 2, .dosMinor = 11});
  pc.writeBound("TXEXE.EXE", TwoScreens());  // the path DOS 2 does not tell
  // The default name field 12345678.EXE matches no file in the folder, so the open fails although
  // a bound file is there.
  Outcome o = pc.run({.script = ""});
  EXPECT_FALSE(o.scriptUsedUp);
  EXPECT_EQ(o.standardOutput, StartLines(Build::TxExe) + "Program terminated with error: 53 \r\n");
}

TEST(NameField, FromDos3OnThePathOfTheRunningFileIsUsed) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  // No BOUND.EXE was written, so a program that went by its name field would end with an error
  // instead of showing the screen.
  Outcome o = pc.run({.script = "", .nameField = "BOUND.EXE   "});
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, kFirstTop + 1, kFirstLeft + 2, 16), "The first screen");
}

// ---- more than 25 rows ----

TEST(FiftyRows, OnlyRowsOneTo25AreCoveredAndRestoredAndEveryRowIsCleared) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  pc.useFiftyRows();
  // Starting at row 40 keeps the start lines out of rows 1 to 25 and, ending at row 42 of 50,
  // clear of any scrolling.
  pc.drawDosScreen(40, 1);
  Outcome mid = pc.run({.script = ""});
  ASSERT_TRUE(mid.scriptUsedUp);
  ASSERT_EQ(mid.screen.rows, 50);
  EXPECT_EQ(Cell(mid.screen, 25, 80), 113 << 8 | kShade);
  EXPECT_EQ(Cell(mid.screen, 26, 1), 0x0720);
  EXPECT_EQ(Cell(mid.screen, 50, 80), 0x0720);

  ExeMachine again;
  again.writeBound("TXEXE.EXE", TwoScreens());
  again.useFiftyRows();
  again.drawDosScreen(40, 1);
  Outcome o = again.run({});
  ASSERT_EQ(o.screen.rows, 50);
  for (int row : {1, 13, 25}) EXPECT_EQ(Cell(o.screen, row, 7), txtest::HostCell(row, 7)) << row;
  // Rows below 25 are not given back: even the start lines on rows 40 and 41 are gone, and the
  // cursor still goes to row 42, the empty line.
  for (int row : {26, 40, 41, 50}) EXPECT_EQ(RowText(o.screen, row), "") << row;
  EXPECT_EQ(Cell(o.screen, 50, 80), 0x0720);
  EXPECT_EQ(o.screen.cursorRow + 1, 42);
  EXPECT_EQ(o.screen.cursorColumn + 1, 1);
}

// ---- the mouse ----

TEST(Mouse, TxExeMShowsThePointerAtTheTopLeftAndFollowsAClick) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  Outcome o = pc.run({.build = Build::TxExeM, .script = ""});
  ASSERT_TRUE(o.scriptUsedUp);
  ASSERT_NE(pc.machine().mouse(), nullptr);
  EXPECT_TRUE(pc.machine().mouse()->cursorVisible());
  EXPECT_EQ(CharAt(o.screen, 1, 1), kShade);
  EXPECT_NE(AttrAt(o.screen, 1, 1), 113);  // inverted under the pointer
  // The neighbouring cell keeps its attribute, so the pointer covers one cell only.
  EXPECT_EQ(AttrAt(o.screen, 1, 2), 113);

  ExeMachine again;
  again.writeBound("TXEXE.EXE", TwoScreens());
  // The second link stands on row 9 from column 12, so the click at row 9, column 13 hits its
  // second letter.
  o = again.run({.build = Build::TxExeM, .script = "click:9,13"});
  ASSERT_TRUE(o.scriptUsedUp);
  EXPECT_EQ(TextAt(o.screen, 9, 22, 17), "The second screen");
}

// A text pointer puts back the cell it covered when it is hidden. Done after the restore, that
// could leave a shaded cell at 1,1, which the full comparison would catch.
TEST(Mouse, TxExeMHidesThePointerBeforeTheDosScreenComesBack) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  pc.drawDosScreen(kDosRow, 1);
  Outcome o = pc.run({.build = Build::TxExeM});
  EXPECT_FALSE(pc.machine().mouse()->cursorVisible());
  ExpectDosScreenBack(o, Build::TxExeM);
}

TEST(Mouse, TxExeMakesNoMouseCalls) {
  ExeMachine pc;
  pc.writeBound("TXEXE.EXE", TwoScreens());
  // Tab moves to the second link, Enter follows it, PgUp returns and Esc ends, so the count covers
  // start, links, return and ending.
  Outcome o = pc.run({.build = Build::TxExe, .script = "Tab Enter PgUp Esc"});
  EXPECT_FALSE(o.scriptUsedUp);
  EXPECT_EQ(o.mouseCalls, 0u);
}

}  // namespace

}  // namespace exe_test
