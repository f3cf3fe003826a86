// A screen with more links than the resident viewer's link arrays hold: its
// first 99 links are shown and used, the rest are left off.
#include <cstdio>

#include "tests/programs/tsr/tsr_fixture.hpp"

namespace tsr_test {
namespace {

constexpr int kLinks = 120;
constexpr int kPerLine = 6;

// Link n (from 1) is "Knnn", on text line 2 + (n - 1) / 6, column 2 + 10 * ((n - 1) % 6).
int LineOf(int n) { return 2 + (n - 1) / kPerLine; }
int ColumnOf(int n) { return 2 + 10 * ((n - 1) % kPerLine); }

txtest::HelpBook ManyLinks() {
  txtest::HelpBook book;
  txtest::Screen s;
  s.name = "MANY";
  s.left = 1;
  s.top = 1;
  s.width = 70;
  s.text = {"Screen MANY"};
  s.text.resize(22);
  for (int n = 1; n <= kLinks; ++n) {
    char text[8];
    std::snprintf(text, sizeof text, "K%03d", n);
    book.links.push_back({1, text});
    s.links.push_back({LineOf(n), ColumnOf(n), n});
  }
  book.screens = {s};
  return book;
}

class ManyLinksTest : public TsrTest {
 protected:
  ManyLinksTest() {
    WriteProgram("DEMOHLP.EXE", ManyLinks());
    RunViewer();
  }
  // The window's top-left border cell is (1, 1): line L on row 1 + L, column C at 2 + C.
  std::string TextOfLink(int n) { return Row(1 + LineOf(n)).substr(static_cast<size_t>(ColumnOf(n) + 1), 4); }
  uint8_t AttributeOfLink(int n) { return AttributeAt(1 + LineOf(n), 3 + ColumnOf(n)); }
};

TEST_F(ManyLinksTest, TheFirst99LinksAreShownAndTheRestLeftOff) {
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1");
  ASSERT_TRUE(ScreenShows("Screen MANY"));
  EXPECT_EQ(TextOfLink(1), "K001");
  EXPECT_EQ(AttributeOfLink(1), 15);  // selected
  EXPECT_EQ(TextOfLink(99), "K099");
  EXPECT_EQ(AttributeOfLink(99), 0x70);
  for (int n : {100, 101, 120}) {
    EXPECT_EQ(TextOfLink(n), "    ") << n;
    EXPECT_EQ(AttributeOfLink(n), 0x1F) << n;
  }
}

TEST_F(ManyLinksTest, SelectionWrapsBetweenLink1AndLink99) {
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1 S-Tab");
  EXPECT_EQ(AttributeOfLink(99), 15);
  EXPECT_EQ(AttributeOfLink(1), 0x70);
  pc::TextScreen screen = pc::displayedScreen(*machine);
  EXPECT_EQ(screen.cursorRow + 1, 1 + LineOf(99));
  EXPECT_EQ(screen.cursorColumn + 1, 2 + ColumnOf(99));  // its first character
}

TEST_F(ManyLinksTest, TabOnLink99GoesToLink1) {
  RunForegroundUntilScriptEnds({}, 1, 1, "C-S-F1 S-Tab Tab");
  EXPECT_EQ(AttributeOfLink(1), 15);
  EXPECT_EQ(AttributeOfLink(99), 0x70);
}

}  // namespace
}  // namespace tsr_test
