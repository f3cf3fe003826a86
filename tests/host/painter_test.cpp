// Drawing the screen in a terminal: what is written for a change, colours and
// glyphs, and the message of a terminal too small. ncurses draws into a file
// here as it would into an xterm of 80 x 25.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "host/painter.hpp"
#include "host/terminal.hpp"

namespace {

class PainterTest : public testing::Test {
 protected:
  void SetUp() override {
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    ASSERT_TRUE(out_ && in_);
    std::string error;
    terminal_ = host::Terminal::open("xterm-256color", out_, in_, false, error);
    ASSERT_TRUE(terminal_) << error;
    resizeterm(25, 80);
    screen_.cells.assign(2000, 0x0720);
  }
  void TearDown() override {
    terminal_.reset();
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
  }
  // Bytes the terminal has received so far.
  long written() {
    std::fflush(out_);
    struct stat st{};
    fstat(fileno(out_), &st);
    return st.st_size;
  }
  // Bytes written by one painting, and the cells it wrote.
  std::pair<long, int> paintAndMeasure(host::ScreenPainter& painter) {
    long before = written();
    int cells = painter.paint(screen_);
    return {written() - before, cells};
  }

  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::unique_ptr<host::Terminal> terminal_;
  pc::TextScreen screen_;
};

TEST_F(PainterTest, OneChangedCellWritesOnlyThatCell) {
  host::ScreenPainter painter(terminal_->depth(), false);
  EXPECT_EQ(terminal_->depth(), host::ColourDepth::Sixteen);
  for (int i = 0; i < 2000; ++i) screen_.cells[static_cast<size_t>(i)] = static_cast<uint16_t>(0x1E00 | (i % 256));
  auto [firstBytes, firstCells] = paintAndMeasure(painter);
  EXPECT_EQ(firstCells, 2000);

  auto [idleBytes, idleCells] = paintAndMeasure(painter);
  EXPECT_EQ(idleCells, 0);
  EXPECT_EQ(idleBytes, 0);

  screen_.cells[12 * 80 + 40] = 0x4F41;  // an 'A', white on red, mid-screen
  auto [oneBytes, oneCells] = paintAndMeasure(painter);
  EXPECT_EQ(oneCells, 1);
  // Cursor motion, colour change, one character, colour and cursor back.
  EXPECT_LE(oneBytes, 40) << "first painting " << firstBytes << " bytes";
  RecordProperty("bytesForOneCell", static_cast<int>(oneBytes));
  RecordProperty("bytesForWholeScreen", static_cast<int>(firstBytes));
}

TEST_F(PainterTest, GlyphsAndColoursReachTheTerminalCells) {
  host::ScreenPainter painter(terminal_->depth(), false);
  screen_.cells[0] = 0x1FC9;   // ╔ white on blue
  screen_.cells[1] = 0x0701;   // ☺
  screen_.cells[2] = 0x077F;   // ⌂
  screen_.cells[3] = 0x0700;   // NUL shows blank
  screen_.cells[4] = 0x9E41;   // blinking yellow on blue
  screen_.cells[5] = 0x1141;   // blue on blue: nothing to see
  painter.paint(screen_);
  struct Expected {
    int column;
    wchar_t glyph;
    short fg, bg;
    bool blink;
  };
  for (const Expected& e : {Expected{0, L'\u2554', COLOR_WHITE + 8, COLOR_BLUE, false},
                            Expected{1, L'\u263A', COLOR_WHITE, COLOR_BLACK, false},
                            Expected{2, L'\u2302', COLOR_WHITE, COLOR_BLACK, false},
                            Expected{3, L' ', COLOR_WHITE, COLOR_BLACK, false},
                            Expected{4, L'A', COLOR_YELLOW + 8, COLOR_BLUE, true},
                            Expected{5, L' ', COLOR_BLACK, COLOR_BLUE, false}}) {
    cchar_t cell;
    ASSERT_EQ(mvin_wch(0, e.column, &cell), OK);
    wchar_t text[CCHARW_MAX + 1];
    attr_t attrs = 0;
    short pair = 0;
    getcchar(&cell, text, &attrs, &pair, nullptr);
    short fg = 0, bg = 0;
    pair_content(pair, &fg, &bg);
    EXPECT_EQ(text[0], e.glyph) << e.column;
    EXPECT_EQ(fg, e.fg) << e.column;
    EXPECT_EQ(bg, e.bg) << e.column;
    EXPECT_EQ((attrs & A_BLINK) != 0, e.blink) << e.column;
  }
}

TEST_F(PainterTest, ATerminalTooSmallShowsAMessageUntilItIsLargeEnough) {
  host::ScreenPainter painter(terminal_->depth(), false);
  screen_.cells[0] = 0x0758;
  painter.paint(screen_);
  resizeterm(24, 100);
  painter.forget();
  EXPECT_EQ(painter.paint(screen_), 0);
  char line[81] = {};
  mvinnstr(0, 0, line, 80);
  EXPECT_EQ(std::string(line).substr(0, 59), "Tarvix needs a terminal of at least 80 x 25 (now 100 x 24) ");
  resizeterm(30, 100);
  EXPECT_EQ(painter.paint(screen_), 2000);
  mvinnstr(0, 0, line, 3);
  EXPECT_STREQ(line, "X  ");
}

TEST(TooSmallMessage, NamesBothSizes) {
  EXPECT_EQ(host::tooSmallMessage(80, 25, 60, 20), "Tarvix needs a terminal of at least 80 x 25 (now 60 x 20)");
}

}  // namespace
