// The title screen, the menu, and how TXDOCS ends.
#include <gtest/gtest.h>

#include "tests/programs/manual/docs_fixture.hpp"

namespace txdocstest {
namespace {

// Each run starts TXDOCS anew from the title screen. It returns true when the program has ended
// and false when it is waiting for a key, and the screen, cursor and exit code can be read
// afterwards.
class ScreensTest : public testing::Test {
 protected:
  void SetUp() override { docs.bind(NumberedPages(3, 60)); }
  DocsMachine docs;
};

TEST_F(ScreensTest, TheTitleScreenShowsTheManualsTitleOverTheBackground) {
  // With no keys the run stops at the first wait, which is the title screen.
  EXPECT_FALSE(docs.run(""));
  EXPECT_EQ(docs.text(9, 33, 13), "Quillet DOC's");
  EXPECT_EQ(docs.text(11, 20, 39), "This is the complete instruction manual");
  EXPECT_EQ(docs.text(12, 27, 26), "for the following program.");
  // The title is centred in a field of 35 columns, 22 to 56, and has an attribute of its own so
  // that it stands out from the text around it.
  EXPECT_EQ(docs.text(15, 22, 35), txmanual::CentredTitle("Test Manual"));
  EXPECT_EQ(docs.attribute(15, 22), 116);
  EXPECT_EQ(docs.attribute(9, 33), 112);
  EXPECT_EQ(docs.text(7, 10, 1), "\xDA");
  EXPECT_EQ(docs.text(17, 70, 1), "\xD9");
  EXPECT_EQ(docs.row(25), " Press a key to continue,  Esc-Quit" + std::string(45, ' '));
  EXPECT_EQ(docs.attribute(25, 80), 112);
  EXPECT_EQ(docs.cursorRow(), 25);
  EXPECT_EQ(docs.cursorColumn(), 37);
  // The background: rows 1 and 3 blank, row 2 the motif from column 12, row 4 at columns 2, 23, 44, 65.
  std::string motif = "\x04 Kestrelby \x04";
  EXPECT_EQ(docs.row(1), std::string(80, ' '));
  // The motif is 13 characters wide and repeats after 8 blanks, so every 21 columns: 1 + 4 * 13 +
  // 3 * 8 + 3 = 80.
  EXPECT_EQ(docs.row(4), " " + motif + std::string(8, ' ') + motif + std::string(8, ' ') + motif +
                             std::string(8, ' ') + motif + "   ");
  // Row 2 is the first 60 columns of row 4 moved right by 11, which is enough for three motifs: 11
  // + 60 + 9 = 80.
  EXPECT_EQ(docs.row(2), std::string(11, ' ') + docs.row(4).substr(0, 60) + std::string(9, ' '));
  EXPECT_EQ(docs.row(24), docs.row(4));
  EXPECT_EQ(docs.attribute(1, 1), 6);
}

TEST_F(ScreensTest, EscOnTheTitleScreenEndsWithAClearScreen) {
  EXPECT_TRUE(docs.run("Esc"));
  EXPECT_EQ(docs.exitCode(), 0);
  // All 25 rows are checked, so neither the background nor the status line may stay behind for the
  // DOS prompt.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(docs.row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(docs.attribute(12, 40), 7);
  EXPECT_EQ(docs.cursorRow(), 1);
  EXPECT_EQ(docs.cursorColumn(), 1);
  EXPECT_EQ(docs.standardOutput(), "");
}

TEST_F(ScreensTest, TheMenuWaitsForOneTwoOrThree) {
  // The first x only passes the title screen. The other keys reach the menu, which ignores them:
  // even Esc, which ends TXDOCS on the title screen, does not leave it here.
  EXPECT_FALSE(docs.run("x Enter x Esc 4 0 a"));
  EXPECT_EQ(docs.text(8, 28, 26), "1) - View Manual on Screen");
  EXPECT_EQ(docs.text(10, 28, 17), "2) - Print Manual");
  EXPECT_EQ(docs.text(12, 28, 9), "3) - Quit");
  EXPECT_EQ(docs.text(15, 29, 16), "Enter Selection:");
  EXPECT_EQ(docs.text(14, 16, 1), "\xDA") << "the prompt's frame shares the window's lower corners";
  EXPECT_EQ(docs.text(16, 16, 1), "\xC0");
  EXPECT_EQ(docs.text(16, 64, 1), "\xD9");
  EXPECT_EQ(docs.attribute(8, 28), 112);
  EXPECT_EQ(docs.cursorRow(), 15);
  EXPECT_EQ(docs.cursorColumn(), 46);
  // Column 46 is where the cursor waits behind the prompt, so an echoed key would appear there.
  EXPECT_EQ(docs.text(15, 46, 2), "  ") << "the key is not echoed";
}

TEST_F(ScreensTest, ThreeOnTheMenuEnds) {
  // Space passes the title screen as any key but Esc does, and 3 then ends with exit code 0.
  EXPECT_TRUE(docs.run("Space 3"));
  EXPECT_EQ(docs.exitCode(), 0);
  EXPECT_EQ(docs.row(8), std::string(80, ' '));
}

TEST_F(ScreensTest, AProgramFileWithoutAManualGivesALineAndNoTitleScreen) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::string line;
  };
  // Twenty bytes cannot hold the 57 bytes of a trailer. The second file is long enough, but its
  // last bytes are not a trailer, so it gets the other message.
  const Case cases[] = {
      {"too short", std::vector<uint8_t>(20, 1), "The file T:\\TXDOCS is too short to hold a manual.\r\n"},
      {"plain program", std::vector<uint8_t>(5000, 0x90), "The file T:\\TXDOCS carries no manual.\r\n"},
  };
  for (const Case& c : cases) {
    docs.bind(c.file);
    EXPECT_TRUE(docs.run("")) << c.what << ": it waits for no key";
    EXPECT_EQ(docs.exitCode(), 1) << c.what;
    EXPECT_EQ(docs.standardOutput(), c.line) << c.what;
    // Row 9 would hold the heading of the title screen. It is blank because the file is checked
    // before anything is drawn.
    EXPECT_EQ(docs.row(9), std::string(80, ' ')) << c.what;
  }
}

TEST(ScreensWithoutFileTest, AProgramFileThatCannotBeOpenedGivesALine) {
  // No file is bound, so opening fails. The message goes to standard output and the exit code is
  // 1, as for a file without a manual.
  DocsMachine docs;
  EXPECT_TRUE(docs.run(""));
  EXPECT_EQ(docs.exitCode(), 1);
  EXPECT_EQ(docs.standardOutput(), "Cannot open the manual file T:\\TXDOCS (error 53).\r\n");
}

}  // namespace
}  // namespace txdocstest
