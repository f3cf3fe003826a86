// The pop-up over a foreground program: the name window, the saved image,
// the names, and the screen given back.
#include <filesystem>

#include "programs/capture/name_window.hpp"
#include "tests/programs/capture/capture_fixture.hpp"

namespace capture_test {
namespace {

// Installs in the constructor, so a test body starts with the resident copy in place and its
// start-up messages already taken.
class PopUpTest : public CaptureTest {
 protected:
  PopUpTest() { Install(); }

  // The foreground program got its key and saw its own screen and cursor.
  void ExpectScreenGivenBack(const ForegroundView& view) {
    // The scripts used with this check end in x. Any other character here would mean that a key
    // meant for the name window reached the program, or that the window swallowed the x.
    EXPECT_EQ(view.typed, "x");
    EXPECT_EQ(view.screen.cells, DrawnCells());
    EXPECT_EQ(view.screen.cursorRow, kDrawnCursorRow);
    EXPECT_EQ(view.screen.cursorColumn, kDrawnCursorColumn);
    EXPECT_EQ(view.screen.cursorShape, kDrawnCursorShape);
  }
};

TEST_F(PopUpTest, MainSavesMainBldWithTheScreenWithoutTheWindow) {
  ForegroundView view = RunForeground(R"(C-PrtSc "MAIN" Enter x)");
  ExpectScreenGivenBack(view);
  ASSERT_EQ(Files(), std::vector<std::string>{"MAIN.BLD"});
  std::vector<uint8_t> image = FileBytes("MAIN.BLD");
  // Fatal on a mismatch, because the lines below index into the image.
  ASSERT_EQ(image.size(), 4007u);
  EXPECT_EQ(image[0], 0xFD);
  EXPECT_EQ(image[5], 0xA0);
  EXPECT_EQ(image[6], 0x0F);
  // The window covers part of the top three rows while the name is typed, yet the file must hold
  // the drawn cells there too.
  EXPECT_EQ(image, ExpectedImage(0xB800));
  EXPECT_EQ(ResidentLastError(), 0);
  EXPECT_EQ(machine->dos().takeStandardOutput(), "");
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

struct TypedName {
  const char* keys;  // what is typed into the field, as script tokens
  const char* file;  // the file under the folder of drive C:
};

class TypedNameTest : public PopUpTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(TypedNameTest, SavesUnderTheNameAsTheRuleGivesIt) {
  // Both directories exist in all cases, as a save does not create them. Files lists regular files
  // only, so an unused one does not disturb the comparison.
  std::filesystem::create_directory(folder.path() / "SUB.D");
  std::filesystem::create_directory(folder.path() / "SUB");
  ForegroundView view = RunForeground(std::string("C-PrtSc ") + GetParam().keys + " Enter x");
  ExpectScreenGivenBack(view);
  EXPECT_EQ(Files(), std::vector<std::string>{GetParam().file});
  EXPECT_EQ(FileBytes(GetParam().file), ExpectedImage(0xB800));
}

// Typing overwrites, and Bksp only moves the cursor back. After A B D two Bksp put it on the B, X
// replaces that letter and the D remains: AXD. After MAIN four Left and one Right lead to the A,
// which W replaces: MWIN. The dot in SUB.D suppresses the extension here as well.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedNameTest,
    ::testing::Values(TypedName{R"("MAIN.SCR")", "MAIN.SCR"}, TypedName{R"("SUB.D\\MAIN")", "SUB.D/MAIN"},
                      TypedName{R"("C:\\SUB\\MAIN")", "SUB/MAIN.BLD"},
                      TypedName{"A B D Bksp Bksp X", "AXD.BLD"},
                      TypedName{"M A I N Left Left Left Left Right W", "MWIN.BLD"}));

TEST_F(PopUpTest, EscAfterTypingSavesLikeEnter) {
  ExpectScreenGivenBack(RunForeground(R"(C-PrtSc "MAIN" Esc x)"));
  EXPECT_EQ(Files(), std::vector<std::string>{"MAIN.BLD"});
}

// A field of typed blanks counts as empty too. The three runs share one resident copy, and the 0
// at the end shows that leaving without a name is not recorded as an error.
TEST_F(PopUpTest, EnterOrEscOnTheBlankFieldWritesNothing) {
  for (const char* key : {"Enter", "Esc", "Space Space Enter"}) {
    SCOPED_TRACE(key);
    ExpectScreenGivenBack(RunForeground(std::string("C-PrtSc ") + key + " x"));
    EXPECT_TRUE(Files().empty());
  }
  EXPECT_EQ(ResidentLastError(), 0);
}

TEST_F(PopUpTest, TheWindowAsItStandsWhileANameIsTyped) {
  // The script runs out while the window waits for a fourth letter. The exception ends the run
  // there, so the display keeps the open window for the checks below.
  EXPECT_THROW(RunForeground(R"(C-PrtSc "MAI")"), pc::ScriptExhausted);
  pc::TextScreen screen = pc::displayedScreen(*machine);
  auto lines = capture::NameWindowLines();
  std::vector<uint16_t> drawn = DrawnCells();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 80; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row + 1 << " column " << column + 1);
      uint16_t cell = screen.cell(row, column);
      if (column >= 67) {
        EXPECT_EQ(cell, drawn[static_cast<size_t>(row * 80 + column)]);
        continue;
      }
      // Counted from 0, the field covers columns 31 to 64 of the middle row, 34 in all. It is
      // shown in reverse video, attribute 70h, and the rest of the window in 07h: the M in column
      // 31 must be 704Dh.
      bool inField = row == 1 && column >= 31 && column < 65;
      uint8_t character = static_cast<uint8_t>(lines[static_cast<size_t>(row)][static_cast<size_t>(column)]);
      if (inField && column < 34) character = static_cast<uint8_t>("MAI"[column - 31]);
      EXPECT_EQ(cell, (inField ? 0x7000 : 0x0700) | character);
    }
  }
  for (int row = 3; row < 25; ++row)
    EXPECT_EQ(screen.cell(row, 0), drawn[static_cast<size_t>(row * 80)]);
  EXPECT_EQ(screen.cursorRow, 1);
  // Three letters after column 31 put the cursor at 34.
  EXPECT_EQ(screen.cursorColumn, 34);
  EXPECT_TRUE(screen.cursorVisible);
}

// Both halves of the name must land in one field. A second window would start blank and lose the
// MA.
TEST_F(PopUpTest, AHotKeyWhileTheWindowIsUpIsDropped) {
  ForegroundView view = RunForeground(R"(C-PrtSc "MA" C-PrtSc "IN" Enter x)");
  ExpectScreenGivenBack(view);
  EXPECT_EQ(Files(), std::vector<std::string>{"MAIN.BLD"});
}

TEST_F(PopUpTest, EachPopUpStartsWithABlankField) {
  RunForeground(R"(C-PrtSc "LONGNAME" Enter x)");
  // As typing overwrites, a field left over from the first run would give ABNGNAME.
  ExpectScreenGivenBack(RunForeground(R"(C-PrtSc "AB" Enter x)"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"AB.BLD", "LONGNAME.BLD"}));
}

TEST_F(PopUpTest, AnExistingFileIsReplaced) {
  // Longer than the 4007 bytes of an image, so a file that is overwritten but not cut to length
  // would show its old tail.
  folder.write("MAIN.BLD", std::vector<uint8_t>(9000, 0x55));
  RunForeground(R"(C-PrtSc "MAIN" Enter x)");
  EXPECT_EQ(FileBytes("MAIN.BLD"), ExpectedImage(0xB800));
}

TEST_F(PopUpTest, PopsUpOverAProgramWaitingAtTheDosLineInput) {
  // The hot key comes while DOS itself is busy with function 0Ah, and the save still has to make
  // its own DOS calls. The line read afterwards must hold nothing of the name.
  ForegroundView view = RunForeground(R"(C-PrtSc "MAIN" Enter "dir" Enter)", Waiting::DosLine);
  EXPECT_EQ(view.typed, "dir");
  EXPECT_EQ(FileBytes("MAIN.BLD"), ExpectedImage(0xB800));
}

class MonochromeTest : public CaptureTest {
 protected:
  MonochromeTest() : CaptureTest(pc::Display::Monochrome) { Install(); }
};

// The header must name the segment B000h, stored as 00 B0, and the cells must come from there.
TEST_F(MonochromeTest, TheImageComesFromB000) {
  ForegroundView view = RunForeground(R"(C-PrtSc "MONO" Enter x)");
  EXPECT_EQ(view.screen.cells, DrawnCells());
  std::vector<uint8_t> image = FileBytes("MONO.BLD");
  ASSERT_EQ(image.size(), 4007u);
  EXPECT_EQ(image[1], 0x00);
  EXPECT_EQ(image[2], 0xB0);
  EXPECT_EQ(image, ExpectedImage(0xB000));
}

}  // namespace
}  // namespace capture_test
