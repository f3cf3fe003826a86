// Drawing the PC screen in a terminal. The painter's bytes go into the
// reference terminal (libvterm, bench/reference_terminal.hpp), and after
// every painting each cell it shows is compared with the look the colour
// mapping gives the screen's cell, on each terminal type the host supports. The bytes of
// TXLIB's typical frames are held to their figures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <curses.h>

#include "host/paint/hint_line.hpp"
#include "host/paint/painter.hpp"
#include "host/paint/terminal_capabilities.hpp"
#include "tests/host/terminal_check.hpp"

namespace {

using host::TerminalCapabilities;
using host::TerminalSize;

TerminalCapabilities capabilities(const std::string& type) {
  std::optional<TerminalCapabilities> caps = host::capabilitiesOfType(type);
  if (!caps) ADD_FAILURE() << "no terminfo entry for " << type;
  return caps.value_or(TerminalCapabilities{});
}

// A painter and the terminal it paints on.
class Painted {
 public:
  explicit Painted(const TerminalCapabilities& caps, bool monochrome = false, TerminalSize size = {25, 80})
      : painter_(caps, monochrome),
        looks_(painter_.depth(), monochrome, caps.noColourVideo),
        size_(size),
        model_(size.rows, size.columns) {}

  // Paints the screen; the bytes that took.
  size_t paint(const pc::TextScreen& screen) {
    last_.clear();
    cells_ = painter_.paint(screen, size_, last_);
    model_.feed(last_);
    return last_.size();
  }
  // Where the cells shown differ from the screen, where the painter placed it.
  std::string differences(const pc::TextScreen& screen, bool cursor = true) const {
    return hosttest::differences(model_, screen, looks_, painter_.place(), cursor);
  }
  void resize(TerminalSize size) { size_ = size; }
  host::ScreenPainter& painter() { return painter_; }
  const txbench::ReferenceTerminal& model() const { return model_; }
  const std::string& lastBytes() const { return last_; }
  int lastCells() const { return cells_; }

 private:
  host::ScreenPainter painter_;
  host::CellLooks looks_;
  TerminalSize size_;
  txbench::ReferenceTerminal model_;
  std::string last_;
  int cells_ = 0;
};

pc::TextScreen filled(uint16_t cell) {
  pc::TextScreen s;
  s.cells.assign(2000, cell);
  return s;
}

// Every character in many attributes: blink, bright, invisible (foreground
// as background), all of them somewhere.
pc::TextScreen mixedScreen() {
  pc::TextScreen s = filled(0x0720);
  for (int i = 0; i < 2000; ++i)
    s.cells[static_cast<size_t>(i)] = static_cast<uint16_t>(((i * 13 + 5) % 256) << 8 | (i * 37 + 11) % 256);
  s.cursorRow = 3;
  s.cursorColumn = 7;
  return s;
}

void put(pc::TextScreen& s, int row, int column, const std::string& text, uint8_t attribute) {
  for (size_t i = 0; i < text.size(); ++i)
    s.cells[static_cast<size_t>(row * 80 + column) + i] = static_cast<uint16_t>(attribute << 8 | static_cast<uint8_t>(text[i]));
}

// A framed window over a shaded background, as the viewers draw it, with
// its text `lines` starting on line `first` of the window.
pc::TextScreen shadedWindow(int top, int bottom, int first) {
  pc::TextScreen s = filled(0x71B1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = 6; c <= 73; ++c) {
      bool edge = r == top || r == bottom || c == 6 || c == 73;
      uint8_t ch = edge ? (r == top ? (c == 6 ? 0xC9 : c == 73 ? 0xBB : 0xCD)
                                    : r == bottom ? (c == 6 ? 0xC8 : c == 73 ? 0xBC : 0xCD) : 0xBA)
                        : ' ';
      s.cells[static_cast<size_t>(r * 80 + c)] = static_cast<uint16_t>((edge ? 0x1F : 0x1B) << 8 | ch);
    }
    if (r > top) s.cells[static_cast<size_t>(r * 80 + 74)] = 0x08B1;  // the shadow
  }
  for (int c = 8; c <= 74; ++c) s.cells[static_cast<size_t>((bottom + 1) * 80 + c)] = 0x08B1;
  for (int k = 0; first + k < bottom - top - 1; ++k)
    if (k % 3 != 2) put(s, top + 1 + first + k, 10, "Line " + std::to_string(k) + " of the help text", k % 3 ? 0x1E : 0x1B);
  s.cursorVisible = false;
  return s;
}

// A repeatable run of changes: a few cells and the cursor each time.
class Changes {
 public:
  void apply(pc::TextScreen& s) {
    for (int k = 0; k < 40; ++k) s.cells[next() % 2000] = static_cast<uint16_t>(next() % 65536);
    if (next() % 3 == 0) {  // a run of one look, as viewers draw
      size_t at = next() % 1900;
      uint16_t cell = static_cast<uint16_t>(next() % 65536);
      for (size_t i = 0; i < 1 + next() % 100; ++i) s.cells[at + i] = cell;
    }
    s.cursorRow = static_cast<int>(next() % 25);
    s.cursorColumn = static_cast<int>(next() % 80);
    s.cursorVisible = next() % 4 != 0;
  }

 private:
  size_t next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>(state_ >> 33);
  }
  uint64_t state_ = 1;
};

struct TerminalCase {
  const char* type;
  bool monochrome;
};

class EveryTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(EveryTerminal, EveryCellShowsAsWantedWhateverTheScreenBecomes) {
  Painted t(capabilities(GetParam().type), GetParam().monochrome);
  struct Step {
    const char* name;
    pc::TextScreen screen;
  };
  pc::TextScreen oneCell = mixedScreen();
  oneCell.cells[12 * 80 + 40] = 0x4F41;
  pc::TextScreen blank = filled(0x1720);
  blank.cursorVisible = false;
  pc::TextScreen corner = blank;
  corner.cells[1999] = 0x2E58;
  corner.cells[1998] = 0x8E59;
  corner.cursorVisible = true;
  corner.cursorRow = 24;
  corner.cursorColumn = 79;
  std::vector<Step> steps = {
      {"first frame", mixedScreen()},
      {"one cell", oneCell},
      {"a window over shade", shadedWindow(6, 23, 0)},
      {"its text two lines lower", shadedWindow(6, 23, 2)},
      {"the window a line taller", shadedWindow(5, 23, 1)},
      {"its text a line higher", shadedWindow(5, 23, 0)},
      {"blanks in one colour", blank},
      {"the bottom right corner", corner},
  };
  for (const Step& step : steps) {
    t.paint(step.screen);
    ASSERT_EQ(t.differences(step.screen), "") << step.name;
  }
  pc::TextScreen s = mixedScreen();
  Changes changes;
  for (int round = 0; round < 30; ++round) {
    changes.apply(s);
    t.paint(s);
    ASSERT_EQ(t.differences(s), "") << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, EveryTerminal,
                         testing::Values(TerminalCase{"xterm-256color", false}, TerminalCase{"xterm-256color", true},
                                         TerminalCase{"tmux-256color", false}, TerminalCase{"tmux-256color", true},
                                         TerminalCase{"screen-256color", false},
                                         TerminalCase{"screen-256color", true}, TerminalCase{"linux", false},
                                         TerminalCase{"linux", true}),
                         [](const testing::TestParamInfo<TerminalCase>& info) {
                           std::string name = info.param.type;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + (info.param.monochrome ? "_monochrome" : "_colour");
                         });

// Whether the terminal's cell lies on the PC screen where it is placed.
bool onThePcScreen(const host::ScreenPlace& place, int row, int column) {
  return row >= place.top && row < place.top + place.rows && column >= place.left && column < place.left + 80;
}

// Centred, or at the top left where asked; the cells around it stay blank
// through frames that change, scroll and move the cursor.
TEST(Painter, OnALargerTerminalTheRestStaysBlankInTheTerminalsOwnColours) {
  struct Case {
    const char* type;
    bool topLeft;
    host::ScreenPlace place;
  };
  const Case cases[] = {{"xterm-256color", false, {7, 20, 0, 25}},
                        {"linux", false, {7, 20, 0, 25}},
                        {"xterm-256color", true, {0, 0, 0, 25}}};
  for (const Case& c : cases) {
    Painted t(capabilities(c.type), false, {40, 120});
    t.painter().placeAtTopLeft(c.topLeft);
    std::vector<pc::TextScreen> frames = {shadedWindow(6, 23, 0), shadedWindow(6, 23, 2), shadedWindow(4, 23, 1)};
    pc::TextScreen s = mixedScreen();
    Changes changes;
    for (int round = 0; round < 5; ++round) frames.push_back(s), changes.apply(s);
    for (size_t f = 0; f < frames.size(); ++f) {
      t.paint(frames[f]);
      ASSERT_EQ(t.painter().place(), c.place) << c.type;
      ASSERT_EQ(t.differences(frames[f]), "") << c.type << " frame " << f;
      for (int r = 0; r < 40; ++r) {
        for (int col = 0; col < 120; ++col) {
          if (onThePcScreen(c.place, r, col)) continue;
          ASSERT_EQ(t.model().cell(r, col), txbench::TerminalCell{}) << c.type << " row " << r << " column " << col;
        }
      }
    }
  }
}

// A prompt's lines on a terminal one row short: the rows shown follow the
// cursor down by scrolling a line, stay while a window is drawn over the
// middle, and go back up to a screen cleared with the cursor on top.
TEST(Painter, OneRowShortShowsTheRowsThatHoldTheCursorAndWhatIsDrawn) {
  for (const char* type : {"xterm-256color", "linux"}) {
    Painted t(capabilities(type), false, {24, 80});
    pc::TextScreen s = filled(0x0720);
    for (int r = 0; r < 24; ++r) put(s, r, 0, "C:\\>line " + std::to_string(r), 0x07);
    s.cursorRow = 23;
    s.cursorColumn = 12;
    t.paint(s);
    EXPECT_EQ(t.painter().place().firstRow, 0) << type;
    ASSERT_EQ(t.differences(s), "") << type;

    put(s, 24, 0, "C:\\>", 0x07);
    s.cursorRow = 24;
    s.cursorColumn = 3;
    size_t bytes = t.paint(s);
    EXPECT_EQ(t.painter().place().firstRow, 1) << type;
    EXPECT_EQ(t.model().rowText(23).substr(0, 4), "C:\\>") << type;
    ASSERT_EQ(t.differences(s), "") << type;
    EXPECT_LE(bytes, 40u) << type << ": a line scrolled, not the screen drawn again";

    pc::TextScreen popUp = s;
    for (int r = 5; r < 15; ++r) put(popUp, r, 20, std::string(30, '#'), 0x1F);
    popUp.cursorVisible = false;
    t.paint(popUp);
    EXPECT_EQ(t.painter().place().firstRow, 1) << type;
    ASSERT_EQ(t.differences(popUp), "") << type;

    pc::TextScreen cleared = filled(0x0720);
    put(cleared, 0, 0, "C:\\>", 0x07);
    cleared.cursorColumn = 3;
    t.paint(cleared);
    EXPECT_EQ(t.painter().place().firstRow, 0) << type;
    ASSERT_EQ(t.differences(cleared), "") << type;
  }
}

// A terminal that wraps at once on its last column (ansi: am without xenl)
// gets its bottom right cell too, pushed into place by inserting a cell
// before it, so that nothing scrolls; ansi cannot hide its cursor.
TEST(Painter, TheBottomRightCellIsWrittenWithoutScrollingWhereTheTerminalWrapsAtOnce) {
  Painted t(capabilities("ansi"));
  pc::TextScreen s = shadedWindow(6, 23, 0);
  put(s, 0, 0, "TOP", 0x1E);
  put(s, 24, 77, "XYZ", 0x4F);
  t.paint(s);
  EXPECT_EQ(t.differences(s, false), "");
  EXPECT_EQ(t.model().rowText(0).substr(0, 3), "TOP");
  put(s, 24, 78, "QR", 0x2E);
  t.paint(s);
  EXPECT_EQ(t.differences(s, false), "");
  EXPECT_EQ(t.model().cell(24, 77).character, U'X');
  EXPECT_EQ(t.model().cell(24, 78).character, U'Q');
  EXPECT_EQ(t.model().cell(24, 79).character, U'R');
  EXPECT_EQ(t.model().rowText(0).substr(0, 3), "TOP");
}

// Runs of a glyph are one character and rep where the terminal repeats it;
// tmux repeats only ASCII, and a terminal without rep gets plain runs.
TEST(Painter, RepeatsOnlyWhatTheTerminalRepeats) {
  auto repeats = [](const std::string& bytes, bool& afterWideCharacter) {
    int found = 0;
    afterWideCharacter = false;
    for (size_t at = bytes.find("\033["); at != std::string::npos; at = bytes.find("\033[", at + 1)) {
      size_t end = bytes.find_first_not_of("0123456789", at + 2);
      if (end == std::string::npos || end == at + 2 || bytes[end] != 'b') continue;
      ++found;
      if (at > 0 && (static_cast<uint8_t>(bytes[at - 1]) & 0x80)) afterWideCharacter = true;
    }
    return found;
  };
  pc::TextScreen s = shadedWindow(6, 23, 0);
  bool afterWide = false;

  Painted xterm(capabilities("xterm-256color"));
  xterm.paint(s);
  EXPECT_GT(repeats(xterm.lastBytes(), afterWide), 20);
  EXPECT_TRUE(afterWide) << "the shade and the frame are repeated";

  TerminalCapabilities insideTmux = capabilities("xterm-256color");
  insideTmux.repeatsAnyCharacter = false;
  Painted tmux(insideTmux);
  tmux.paint(s);
  EXPECT_GT(repeats(tmux.lastBytes(), afterWide), 0);
  EXPECT_FALSE(afterWide);
  EXPECT_EQ(tmux.differences(s), "");

  Painted plain(capabilities("tmux-256color"));
  plain.paint(s);
  EXPECT_EQ(repeats(plain.lastBytes(), afterWide), 0);
}

TEST(Painter, OneChangedCellWritesOnlyThatCell) {
  Painted t(capabilities("xterm-256color"));
  pc::TextScreen s = filled(0x0720);
  for (int i = 0; i < 2000; ++i) s.cells[static_cast<size_t>(i)] = static_cast<uint16_t>(0x1E00 | (i % 256));
  size_t firstBytes = t.paint(s);
  EXPECT_EQ(t.lastCells(), 2000);

  EXPECT_EQ(t.paint(s), 0u);
  EXPECT_EQ(t.lastCells(), 0);

  s.cells[12 * 80 + 40] = 0x4F41;  // an 'A', white on red, mid-screen
  size_t oneBytes = t.paint(s);
  EXPECT_EQ(t.lastCells(), 1);
  // Cursor motion, colour change, one character, colour and cursor back.
  EXPECT_LE(oneBytes, 40u) << "first painting " << firstBytes << " bytes";
  EXPECT_EQ(t.differences(s), "");
  RecordProperty("bytesForOneCell", static_cast<int>(oneBytes));
  RecordProperty("bytesForWholeScreen", static_cast<int>(firstBytes));
}

TEST(Painter, GlyphsAndColoursReachTheTerminalCells) {
  Painted t(capabilities("xterm-256color"));
  EXPECT_EQ(t.painter().depth(), host::ColourDepth::Sixteen);
  pc::TextScreen s = filled(0x0720);
  s.cells[0] = 0x1FC9;  // ╔ white on blue
  s.cells[1] = 0x0701;  // ☺
  s.cells[2] = 0x077F;  // ⌂
  s.cells[3] = 0x0700;  // NUL shows blank
  s.cells[4] = 0x9E41;  // blinking yellow on blue
  s.cells[5] = 0x1141;  // blue on blue: nothing to see
  t.paint(s);
  struct Expected {
    int column;
    char32_t glyph;
    int fg, bg;  // ncurses colour numbers; the foreground of a blank is not seen
    bool blink;
  };
  for (const Expected& e : {Expected{0, U'\u2554', COLOR_WHITE + 8, COLOR_BLUE, false},
                            Expected{1, U'\u263A', COLOR_WHITE, COLOR_BLACK, false},
                            Expected{2, U'\u2302', COLOR_WHITE, COLOR_BLACK, false},
                            Expected{3, U' ', -1, COLOR_BLACK, false}, Expected{4, U'A', COLOR_YELLOW + 8, COLOR_BLUE, true},
                            Expected{5, U' ', -1, COLOR_BLUE, false}}) {
    const txbench::TerminalCell& cell = t.model().cell(0, e.column);
    EXPECT_EQ(cell.character, e.glyph) << e.column;
    if (e.fg >= 0) {
      EXPECT_EQ(cell.foreground, static_cast<uint32_t>(1 + e.fg)) << e.column;
    }
    EXPECT_EQ(cell.background, static_cast<uint32_t>(1 + e.bg)) << e.column;
    EXPECT_EQ((cell.renditions & txbench::kBlinkCell) != 0, e.blink) << e.column;
  }
}

TEST(Painter, ATerminalTooSmallShowsAMessageUntilItIsLargeEnough) {
  Painted t(capabilities("xterm-256color"), false, {30, 100});
  pc::TextScreen s = filled(0x0720);
  s.cells[0] = 0x0758;
  t.paint(s);
  t.resize({23, 100});
  t.paint(s);
  EXPECT_EQ(t.lastCells(), 0);
  EXPECT_EQ(t.model().rowText(0).substr(0, 59), "Tarvix needs a terminal of at least 80 x 24 (now 100 x 23) ");
  EXPECT_FALSE(t.model().cursorVisible());
  t.resize({30, 100});
  t.paint(s);
  EXPECT_EQ(t.lastCells(), 2000);
  EXPECT_EQ(t.model().rowText(2).substr(0, 13), "          X  ");
  EXPECT_EQ(t.differences(s), "");
}

TEST(TooSmallMessage, NamesBothSizes) {
  EXPECT_EQ(host::tooSmallMessage(80, 25, 60, 20), "Tarvix needs a terminal of at least 80 x 25 (now 60 x 20)");
}

// ---- the host's line below the PC screen ----

const std::string kHint = host::hintLineText("txlib", "Tab, Shift-Tab: links  Enter: follow  Esc: leave");

// The hint line's text as the terminal shows it on a row from a column on,
// without the blanks behind it; true when every cell of it is in reverse video.
std::string hintShown(const txbench::ReferenceTerminal& model, int row, bool& reversed, int column = 0) {
  std::string text = model.rowText(row).substr(static_cast<size_t>(column));
  text.erase(text.find_last_not_of(' ') + 1);
  reversed = true;
  for (size_t c = 0; c < text.size(); ++c)
    if ((model.cell(row, column + static_cast<int>(c)).renditions & txbench::kReverseCell) == 0) reversed = false;
  return text;
}

// The same on the row below the PC screen, from its left edge.
std::string hintBelow(Painted& t, bool& reversed) {
  const host::ScreenPlace& place = t.painter().place();
  return hintShown(t.model(), place.top + place.rows, reversed, place.left);
}

// The line goes on the first row below the PC screen, from its left edge,
// wherever the terminal has one, and nowhere else; the PC screen and the
// line stand centred together, and the screen is drawn as without it.
TEST(HintLine, ShowsOnTheRowBelowThePcScreenWhereTheTerminalHasOne) {
  struct Case {
    const char* what;
    TerminalSize size;
    int screenRows;
    bool topLeft;
    int top, left;  // of the PC screen
    bool shown;
  };
  const Case cases[] = {
      {"80 x 26", {26, 80}, 25, false, 0, 0, true},
      {"100 x 30", {30, 100}, 25, false, 2, 10, true},
      {"100 x 30 at the top left", {30, 100}, 25, true, 0, 0, true},
      {"160 x 45", {45, 160}, 25, false, 9, 40, true},
      {"80 x 25: no row to spare", {25, 80}, 25, false, 0, 0, false},
      {"80 x 24: one row short", {24, 80}, 25, false, 0, 0, false},
      {"50 rows in 51", {51, 80}, 50, false, 0, 0, true},
      {"50 rows in 50", {50, 80}, 50, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    Painted t(capabilities("xterm-256color"), false, c.size);
    t.painter().showHintLine(kHint);
    t.painter().placeAtTopLeft(c.topLeft);
    pc::TextScreen s = filled(0x1741);
    s.rows = c.screenRows;
    s.cells.assign(static_cast<size_t>(80 * c.screenRows), 0x1741);
    t.paint(s);
    EXPECT_EQ(t.painter().place().top, c.top) << c.what;
    EXPECT_EQ(t.painter().place().left, c.left) << c.what;
    EXPECT_EQ(t.differences(s), "") << c.what;
    EXPECT_EQ(t.lastBytes().find("Esc: leave") != std::string::npos, c.shown) << c.what;
    int below = c.top + c.screenRows;
    for (int r = 0; r < c.size.rows; ++r) {
      if (r >= c.top && r < below) continue;
      bool reversed = false;
      EXPECT_EQ(hintShown(t.model(), r, reversed, r == below ? c.left : 0), r == below ? kHint : "")
          << c.what << " row " << r;
      EXPECT_TRUE(reversed) << c.what;
    }
  }
}

// Drawn once after the terminal is cleared: every later frame takes the same
// bytes as it would without the line, and line scrolls (csr, or dl and il)
// leave the line where it is.
TEST(HintLine, CostsNoByteOnTheFramesAfterTheFirstAndStaysThroughScrolls) {
  TerminalCapabilities regionOnly = capabilities("xterm-256color");
  regionOnly.deleteLine = regionOnly.deleteLines = regionOnly.insertLine = regionOnly.insertLines = "";
  const std::pair<const char*, TerminalCapabilities> terminals[] = {
      {"xterm-256color", capabilities("xterm-256color")},
      {"tmux-256color", capabilities("tmux-256color")},
      {"linux", capabilities("linux")},
      {"scrolling regions only", regionOnly}};
  for (const auto& [type, caps] : terminals) {
    Painted plain(caps, false, {26, 80});
    Painted hinted(caps, false, {26, 80});
    hinted.painter().showHintLine(kHint);
    std::vector<pc::TextScreen> frames = {shadedWindow(6, 23, 0), shadedWindow(6, 23, 2), shadedWindow(5, 23, 1),
                                          shadedWindow(2, 23, 0), mixedScreen()};
    pc::TextScreen s = mixedScreen();
    Changes changes;
    for (int k = 0; k < 10; ++k) {
      changes.apply(s);
      frames.push_back(s);
    }
    for (size_t f = 0; f < frames.size(); ++f) {
      size_t plainBytes = plain.paint(frames[f]);
      size_t hintedBytes = hinted.paint(frames[f]);
      if (f > 0) {
        EXPECT_EQ(hintedBytes, plainBytes) << type << " frame " << f;
      }
      ASSERT_EQ(hinted.differences(frames[f]), "") << type << " frame " << f;
      bool reversed = false;
      ASSERT_EQ(hintShown(hinted.model(), 25, reversed), kHint) << type << " frame " << f;
    }
  }
}

// A smaller terminal clears it away; a larger one, or one given back after
// the too-small message, shows it again.
TEST(HintLine, GoesWithTheSpareRowAndComesBackWithIt) {
  Painted t(capabilities("xterm-256color"), false, {30, 100});
  t.painter().showHintLine(kHint);
  pc::TextScreen s = shadedWindow(6, 23, 0);
  bool reversed = false;
  t.paint(s);
  ASSERT_EQ(hintBelow(t, reversed), kHint);
  t.resize({25, 100});
  t.painter().forget();  // as a resize does
  t.paint(s);
  EXPECT_EQ(hintBelow(t, reversed), "") << "no row below the PC screen now";
  EXPECT_EQ(t.differences(s), "");
  t.resize({28, 100});
  t.paint(s);
  EXPECT_EQ(hintBelow(t, reversed), kHint);
  t.resize({23, 100});
  t.paint(s);
  EXPECT_EQ(hintBelow(t, reversed), "") << "the too-small message instead";
  t.resize({27, 100});
  t.paint(s);
  EXPECT_EQ(hintBelow(t, reversed), kHint);
  EXPECT_EQ(t.differences(s), "");
}

// The line leaves the terminal's last column alone (writing it could scroll
// the terminal) and sends nothing but printable ASCII.
TEST(HintLine, IsCutShortOfTheLastColumnAndHoldsOnlyPrintableAscii) {
  Painted t(capabilities("xterm-256color"), false, {26, 80});
  std::string longHint = host::hintLineText("txlib", std::string(100, 'x'));
  t.painter().showHintLine(longHint);
  t.paint(filled(0x0720));
  bool reversed = false;
  EXPECT_EQ(hintShown(t.model(), 25, reversed), longHint.substr(0, 79));
  EXPECT_EQ(t.model().cell(25, 79), txbench::TerminalCell{});

  struct Case {
    std::string name, hint, text;
  };
  const Case cases[] = {
      {"txlib", "Esc: leave", "txlib  Esc: leave"},
      {"a\033]2;x\007b", "Esc: leave", "a?]2;x?b  Esc: leave"},
      {"na\xC3\xAFve", "Tab\tEsc", "na??ve  Tab?Esc"},
      {"txlib", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::hintLineText(c.name, c.hint), c.text) << c.name;
}

// ---- TXLIB's typical frames ----

// TXLIB's screen after a key script, from a headless run.
pc::TextScreen txlibScreen(const std::string& keys) {
  std::filesystem::path dump =
      std::filesystem::temp_directory_path() / ("painter_test_" + std::to_string(getpid()) + ".dump");
  std::string command = std::string(TX_TXLIB_PATH) + " --keys '" + keys + "' --dump " + dump.string() +
                        " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command;  // the script ends while it waits
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(dump);
  return hosttest::screenFromDump(text.str());
}

// The first frame, a link moved on (Tab), the link followed (Enter) and
// back again (PgUp): no more bytes than the figures allow, each frame right.
TEST(Painter, TxlibsTypicalFramesStayWithinTheirBytes) {
  struct Frame {
    const char* name;
    const char* keys;
    size_t mostBytes;
  };
  // The first frame leaves room for the bytes that take the terminal
  // (alternate screen, keypad, mouse) within 2000.
  const Frame frames[] = {{"first frame", "", 1900},
                          {"link move (Tab)", "Tab", 90},
                          {"screen change (Enter)", "Tab Enter", 760},
                          {"back (PgUp)", "Tab Enter PgUp", 760}};
  Painted t(capabilities("xterm-256color"));
  for (const Frame& f : frames) {
    pc::TextScreen s = txlibScreen(f.keys);
    size_t bytes = t.paint(s);
    EXPECT_EQ(t.differences(s), "") << f.name;
    EXPECT_LE(bytes, f.mostBytes) << f.name;
    RecordProperty(f.name, static_cast<int>(bytes));
  }
}

// TXLIB's screens on a terminal one row short: each drawn window shows whole.
TEST(Painter, OneRowShortShowsTxlibsWindowsWhole) {
  Painted t(capabilities("xterm-256color"), false, {24, 80});
  for (const char* keys : {"", "Tab", "Tab Enter", "PgDn"}) {
    pc::TextScreen s = txlibScreen(keys);
    t.paint(s);
    ASSERT_EQ(t.differences(s), "") << keys;
    std::string shown;
    for (int r = 0; r < 24; ++r) shown += t.model().rowText(r) + "\n";
    for (const char* corner : {"\u2554", "\u255a"}) EXPECT_NE(shown.find(corner), std::string::npos) << keys;
  }
}

}  // namespace
