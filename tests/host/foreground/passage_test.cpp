// The child's output on its way to a real terminal: what passes as it is and
// what the host keeps for itself, the modes followed on the way, and the
// repaint after a resident program drew over the child, checked on a second
// terminal model standing for the real terminal: after the repaint it must
// show what the child's terminal shows, and go on alike with more output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/foreground/child_repaint.hpp"
#include "host/foreground/output_filter.hpp"
#include "host/foreground/terminal_model.hpp"
#include "host/foreground/terminal_passage.hpp"
#include "tests/host/foreground/bare_passage.hpp"

namespace {

using foreground::FilteredOutput;
using foreground::OutputFilter;
using foreground::TerminalModel;
using foreground::TerminalModes;
using foreground::TerminalPassage;

// One slice of child output and what must come of it: the bytes the terminal gets, and how many
// repaints the filter asks for. The count defaults to 0, so just the rows that switch screens or
// reset the terminal name it.
struct FilterCase {
  const char* name;
  std::string bytes;
  std::string passed;
  size_t repaints = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failing case would be shown as the raw bytes of the struct instead of its name.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, PassesTheChildsBytesAndKeepsTheHostsOwn) {
  OutputFilter filter;
  // A new filter for each case and the whole text in one call, so nothing held back from an
  // earlier sequence can colour the result.
  FilteredOutput out = filter.filter(GetParam().bytes.data(), GetParam().bytes.size());
  EXPECT_EQ(out.passed, GetParam().passed);
  // The number of repaints is compared, not their contents. AlternateScreen enters and leaves, so
  // it wants 2, while its text still passes as "abc" with both switches taken out.
  EXPECT_EQ(out.repaints.size(), GetParam().repaints);
}

// A sequence may be rewritten, not just passed or dropped: of ESC [?1;25;2004h the modes 1 and
// 2004 are kept back and ESC [?25h goes out. In EscapeBeforeAKeptSequence each new ESC abandons
// the unfinished sequence before it, so "P$q" there is plain text. A literal such as "\xff" "1mX"
// is cut in two because a hex escape would otherwise swallow the digit 1 behind it.
INSTANTIATE_TEST_SUITE_P(
    Output, FilterTest,
    testing::Values(
        FilterCase{"PlainText", "hello\r\nworld\t!\b", "hello\r\nworld\t!\b"},
        FilterCase{"Utf8", "\xc3\xa9\xe6\x97\xa5", "\xc3\xa9\xe6\x97\xa5"},
        FilterCase{"ColoursOf256AndRgb", "\033[38;5;196;48;2;1;2;3mX\033[0m", "\033[38;5;196;48;2;1;2;3mX\033[0m"},
        FilterCase{"CursorMotionsAndErasing", "\033[5;10H\033[2J\033[K\033[3A", "\033[5;10H\033[2J\033[K\033[3A"},
        FilterCase{"ScrollingRegionAndCharacterSets", "\033[2;20r\033(0q\033(B\016\017", "\033[2;20r\033(0q\033(B\016\017"},
        FilterCase{"CursorShapeAndVisibility", "\033[2 q\033[?25l\033[?25h", "\033[2 q\033[?25l\033[?25h"},
        FilterCase{"TitleAndItsStack", "\033]0;vim\007\033[22;0t\033[23;0t", "\033]0;vim\007\033[22;0t\033[23;0t"},
        FilterCase{"DeviceAttributesAsked", "a\033[cb\033[>c\033[=c", "ab"},
        FilterCase{"StatusAndCursorPositionAsked", "\033[5n\033[6n\033[?6n", ""},
        FilterCase{"ModeAsked", "\033[?2004$p\033[4$p", ""},
        FilterCase{"VersionAsked", "\033[>0q", ""},
        FilterCase{"ColourAsked", "\033]11;?\033\\\033]4;1;?\007x", "x"},
        FilterCase{"ClipboardAsked", "\033]52;c;?\007", ""},
        FilterCase{"DeviceControlStrings", "\033P$qm\033\\\033P+q544e\033\\x", "x"},
        FilterCase{"ApplicationStrings", "\033_hidden\033\\\033^pm\033\\\033Xsos\033\\y", "y"},
        FilterCase{"WindowChangesAndReports", "\033[8;50;100t\033[14t\033[18t", ""},
        FilterCase{"Answerback", "a\005b", "ab"},
        FilterCase{"KeypadAndCursorKeys", "\033=\033>\033[?1h\033[?1l", ""},
        FilterCase{"MouseModes", "\033[?1000;1006h\033[?1002h\033[?1003l\033[?1015h", ""},
        FilterCase{"PasteFocusAndKeyEncodings", "\033[?2004h\033[?1004h\033[>4;2m\033[>1u\033[<u", ""},
        FilterCase{"ModesKeptBesideInputModes", "\033[?1;25;2004h", "\033[?25h"},
        FilterCase{"AlternateScreen", "a\033[?1049hb\033[?1049lc", "abc", 2},
        FilterCase{"OldAlternateScreens", "\033[?47h\033[?1047l", "", 2},
        FilterCase{"FullReset", "x\033cy", "xy", 1},
        FilterCase{"SoftResetPasses", "\033[!p", "\033[!p"},
        FilterCase{"ShownModesThatAreGivenBack", "\033[?5;12;25h\033[20;4h\033[4 q", "\033[?5;25h\033[20;4h\033[4 q"},
        FilterCase{"ColumnsMarginsAndOtherModes", "\033[?3h\033[?69h\033[?2026h\033[?45h", ""},
        FilterCase{"KeyboardLockAndLocalEcho", "\033[2h\033[12l", ""},
        FilterCase{"EscapeBeforeAKeptSequence", "\033\033ZP$q\033[1\033[cX", "P$qX"},
        FilterCase{"BytesAboveAsciiInSequences", "\033[3\xff" "1mX\033\xfe\x7fP$q\"p\033\\y", "\033[31mXy"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The same filter serves all four calls, since what one call holds back must come out of a later
// one. The lengths are counted by hand and must match the literals: "ab", ESC, "[3" is 5 bytes.
TEST(Filter, ASequenceSplitBetweenSlicesGoesOutWhole) {
  OutputFilter filter;
  EXPECT_EQ(filter.filter("ab\033[3", 5).passed, "ab");
  // The held ESC [3 is joined to "1m" and leaves as one sequence, while the title just begun is
  // held in its turn.
  EXPECT_EQ(filter.filter("1mX\033]0;ti", 9).passed, "\033[31mX");
  // The title leaves once BEL ends it; the ESC [ behind it waits for the next slice.
  EXPECT_EQ(filter.filter("tle\007\033[", 6).passed, "\033]0;title\007");
  // "6n" completes the held ESC [ to a cursor position query, which the host keeps, so the full
  // stop alone gets through.
  EXPECT_EQ(filter.filter("6n.", 3).passed, ".");
}

// The modes the filter must hold after the bytes. A row with {} expects the defaults, either
// because nothing was set or because all of it was undone.
struct ModesCase {
  const char* name;
  std::string bytes;
  TerminalModes modes;
};

// Starts from the default modes and lets the row change what differs, so a row names no field it
// expects untouched. The parameter is a plain function pointer, so the lambdas passed here must
// capture nothing.
TerminalModes With(void (*change)(TerminalModes&)) {
  TerminalModes m;
  change(m);
  return m;
}

void PrintTo(const ModesCase& c, std::ostream* os) { *os << c.name; }

class ModesTest : public testing::TestWithParam<ModesCase> {};

TEST_P(ModesTest, FollowsWhatLibvtermDoesNotTell) {
  OutputFilter filter;
  // The filtered bytes are dropped: this test looks at the modes the filter picked up while
  // reading them.
  filter.filter(GetParam().bytes.data(), GetParam().bytes.size());
  TerminalModes got = filter.modes();
  const TerminalModes& want = GetParam().modes;
  // Compared field by field, so that a failure names the mode that went wrong.
  EXPECT_EQ(got.g0, want.g0);
  EXPECT_EQ(got.g1, want.g1);
  EXPECT_EQ(got.shiftedOut, want.shiftedOut);
  EXPECT_EQ(got.insert, want.insert);
  EXPECT_EQ(got.origin, want.origin);
  EXPECT_EQ(got.autowrap, want.autowrap);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.bottom, want.bottom);
  EXPECT_EQ(got.reverseScreen, want.reverseScreen);
  EXPECT_EQ(got.newline, want.newline);
  EXPECT_EQ(got.cursorStyle, want.cursorStyle);
}

// Several rows check an undoing. In CharacterSetsSavedWithTheCursor, ESC 7 saves the defaults, the
// character sets, the shift and origin mode are then changed, and ESC 8 must bring every one of
// them back, which leaves {}.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModesTest,
    testing::Values(ModesCase{"Nothing", "text", {}},
                    ModesCase{"LineDrawingInG0", "\033(0", With([](TerminalModes& m) { m.g0 = '0'; })},
                    ModesCase{"LineDrawingInG1ShiftedOut", "\033)0\016", With([](TerminalModes& m) {
                                // Choosing the set for G1 and shifting out to it are two separate
                                // facts. In the next row SI ends the shift, yet G1 keeps its line
                                // drawing.
                                m.g1 = '0';
                                m.shiftedOut = true;
                              })},
                    ModesCase{"ShiftedBackIn", "\033)0\016\017", With([](TerminalModes& m) { m.g1 = '0'; })},
                    ModesCase{"Insertion", "\033[4h", With([](TerminalModes& m) { m.insert = true; })},
                    ModesCase{"InsertionOff", "\033[4h\033[4l", {}},
                    ModesCase{"Origin", "\033[?6h", With([](TerminalModes& m) { m.origin = true; })},
                    ModesCase{"NoWrapping", "\033[?7l", With([](TerminalModes& m) { m.autowrap = false; })},
                    ModesCase{"Region", "\033[5;20r", With([](TerminalModes& m) {
                                // The sequence counts rows from 1 and the modes count from 0, both
                                // ends included: 5;20 becomes 4 and 19.
                                m.top = 4;
                                m.bottom = 19;
                              })},
                    ModesCase{"RegionReset", "\033[5;20r\033[r", {}},
                    ModesCase{"ModesInOneSequence", "\033[?6;7l\033[?6h", With([](TerminalModes& m) {
                                // The first sequence turns both modes off and the second turns
                                // origin mode on again. Wrapping staying off shows that the second
                                // number of the first sequence was taken too.
                                m.origin = true;
                                m.autowrap = false;
                              })},
                    ModesCase{"CharacterSetsSavedWithTheCursor", "\0337\033(0\033)0\016\033[?6h\0338", {}},
                    ModesCase{"SavedWithTheCursorByMode", "\033(0\033[?1048h\033(B\033[?1048l",
                              With([](TerminalModes& m) { m.g0 = '0'; })},
                    ModesCase{"FullResetForgetsAll", "\033(0\033[4h\033[?6h\033[3;9r\033c", {}},
                    ModesCase{"SoftResetForgetsAll", "\033)0\016\033[?7l\033[!p", {}},
                    ModesCase{"ReverseScreen", "\033[?5h", With([](TerminalModes& m) { m.reverseScreen = true; })},
                    ModesCase{"NewLineMode", "\033[20h", With([](TerminalModes& m) { m.newline = true; })},
                    ModesCase{"CursorStyle", "\033[6 q", With([](TerminalModes& m) { m.cursorStyle = 6; })},
                    ModesCase{"SoftResetKeepsScreenAndCursorStyle", "\033[?5h\033[20h\033[2 q\033[4h\033[!p",
                              With([](TerminalModes& m) {
                                // These three outlive a soft reset. Insertion, set just before it,
                                // does not, and so is missing here.
                                m.reverseScreen = true;
                                m.newline = true;
                                m.cursorStyle = 2;
                              })},
                    ModesCase{"FullResetForgetsTheScreensModes", "\033[?5h\033[20h\033[2 q\033c", {}}),
    [](const testing::TestParamInfo<ModesCase>& info) { return std::string(info.param.name); });

// What the painter and the program after the child find: the terminal in
// the host's modes, whatever the child left set.
struct LeaveCase {
  // The child's output and the exact string that must bring the terminal back from it.
  const char* name;
  std::string bytes;  // the child's output
  std::string left;   // what leaves the terminal to the painter
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveTest : public testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveTest, GivesTheTerminalTheHostsModes) {
  OutputFilter filter;
  filter.filter(GetParam().bytes.data(), GetParam().bytes.size());
  // The string depends on the modes alone, not on how the child came to them: a mode set and then
  // reset costs nothing, and just ESC [0m is left.
  EXPECT_EQ(foreground::LeaveToPainter(filter.modes()), GetParam().left);
}

// The comparison is of whole strings, so EveryMode also fixes the order of the resets. A change of
// that order needs the row changed with it, even where a terminal would end up the same.
INSTANTIATE_TEST_SUITE_P(
    Leaves, LeaveTest,
    testing::Values(LeaveCase{"NothingSet", "text", "\033[0m"},
                    LeaveCase{"ReverseScreen", "\033[?5h", "\033[0m\033[?5l"},
                    LeaveCase{"NewLineMode", "\033[20h", "\033[0m\033[20l"},
                    LeaveCase{"CursorStyle", "\033[5 q", "\033[0m\033[0 q"},
                    LeaveCase{"EveryMode", "\033(0\033)0\016\033[4h\033[?6h\033[?7l\033[3;9r\033[?5h\033[20h\033[2 q",
                              "\033[0m\017\033(B\033[4l\033[?6l\033[?7h\033[r\033)B\033[?5l\033[20l\033[0 q"},
                    LeaveCase{"SetAndResetByTheChild", "\033[?5h\033[20h\033[3 q\033[?5l\033[20l\033[0 q", "\033[0m"}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The real terminal, as a second model: it gets what the passage lets
// through, the painter's writing over some rows, then the repaint.
struct RepaintCase {
  // The output is cut where the pop-up appears. The cut may fall inside a glyph:
  // GlyphSplitBetweenSlices has the first byte of é in one half and the second in the other.
  const char* name;
  std::string before;  // the child's output before the pop-up
  std::string after;   // and after it
};

void Feed(TerminalModel& model, const std::string& bytes) { model.feed(bytes.data(), bytes.size()); }

using Passage = foreground::BarePassage;

// The way of the child's output in the host: the passage takes it into its own model first, then
// what it lets through goes to the terminal. Taking the output at once keeps both models at the
// same point.
void Feed(TerminalPassage& passage, TerminalModel& terminal, const std::string& bytes) {
  passage.feed(bytes.data(), bytes.size());
  Feed(terminal, passage.takeOutput());
}

// Lists every code point of the cell, so a combining mark counts: e with an acute accent gives
// "101,769,". An empty cell gives no number at all and thus differs from one holding a written
// space.
std::string CellText(const VTermScreenCell& c) {
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) text += std::to_string(c.chars[i]) + ",";
  const VTermScreenCellAttrs& a = c.attrs;
  text += " w" + std::to_string(c.width) + " b" + std::to_string(a.bold) + " u" + std::to_string(a.underline) + " i" +
          std::to_string(a.italic) + " k" + std::to_string(a.blink) + " r" + std::to_string(a.reverse) + " s" +
          std::to_string(a.strike);
  text += " " + foreground::PenSequence(c);
  return text;
}

// Every cell, the cursor, its visibility and the pen, as text to compare.
std::string Shown(const TerminalModel& m) {
  // One line for each cell, headed by its row and column from 0, so that Differences can report
  // the place of a fault by comparing lines.
  std::string s;
  for (int r = 0; r < m.rows(); ++r)
    for (int c = 0; c < m.columns(); ++c) s += std::to_string(r) + ":" + std::to_string(c) + " " + CellText(m.cell(r, c)) + "\n";
  // The cursor and pen come last, as one more line. They matter even when all cells agree, for
  // they decide where and how the next output appears.
  s += "cursor " + std::to_string(m.cursor().row) + "," + std::to_string(m.cursor().col) +
       (m.cursorVisible() ? " shown" : " hidden") + " pen " + foreground::PenSequence(m.pen()) + "\n";
  return s;
}

// The lines of `got` that differ from `want` (a few of them); empty when
// none do.
std::string Differences(const std::string& got, const std::string& want) {
  // Walks both texts line by line and stops after six differences, which keeps a badly wrong
  // screen from flooding the test log.
  std::istringstream g(got), w(want);
  std::string report, a, b;
  int shown = 0;
  for (;;) {
    bool more = static_cast<bool>(std::getline(g, a));
    // The read stands before the "||" so that it happens in every round. With the operands
    // swapped, a line got from the first text would skip the read and the two would fall out of
    // step.
    more = static_cast<bool>(std::getline(w, b)) || more;
    if (!more || shown == 6) break;
    if (a != b) {
      report += "terminal: " + a + "\n   child: " + b + "\n";
      ++shown;
    }
    // Reading from a stream already at its end leaves the string as it was. Cleared, the shorter
    // text counts as empty lines; uncleared, its last line would be compared again and again.
    a.clear();
    b.clear();
  }
  return report;
}

// A flood of plain lines, of which the passage lets only those through that
// can still show: the terminal fed what passed shows what feeding every
// byte shows, wherever the cursor stood before it, with the whole screen
// scrolling or a region, at 80 x 25 and at 200 x 60.
TEST(Passage, AFloodOfPlainLinesShowsAsEveryByteWould) {
  struct Start {
    int columns, rows;
    std::string before;
  };
  const Start starts[] = {{80, 25, "\033[1;1Hfirst"},       {80, 25, "\033[13;40Hmiddle"},
                          {80, 25, "\033[25;1Hbottom"},     {80, 25, "\033[5;20r\033[7;1Hregion"},
                          {200, 60, "\033[1;150Hfirst"},    {200, 60, "\033[60;1H\033[44mbottom"}};
  for (const Start& start : starts) {
    std::string text;
    // Every row is filled first, so a row scrolled too far or too little shows. The rows are 3
    // columns short of full and placed by position, so the filling itself never wraps or scrolls.
    for (int row = 0; row < start.rows; ++row) text += "\033[" + std::to_string(row + 1) + ";1H" + std::string(static_cast<size_t>(start.columns - 3), 'o');
    text += start.before + "\r\n";
    for (int i = 0; i < 500; ++i) {  // short lines, and now and then one that wraps
      // Every fiftieth line has 250 characters: four rows at 80 columns, two at 200. The others
      // stay at least 11 columns below the width, and some are empty: at 80 columns, i = 10 gives
      // 70 % 70 = 0.
      size_t length = i % 50 == 0 ? 250 : static_cast<size_t>(i * 7 % (start.columns - 10));
      text += std::string(length, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    text += "tail";
    Passage passage(start.columns, start.rows);
    TerminalModel terminal(start.columns, start.rows, {});
    // The whole flood goes in as one slice, which gives the passage a long run of lines to leave
    // out.
    Feed(passage, terminal, text);
    TerminalModel everyByte(start.columns, start.rows, {});
    // The reference gets one byte a call, so that no call holds a run of lines that could be left
    // out.
    for (char c : text) everyByte.feed(&c, 1);
    EXPECT_EQ(Differences(Shown(terminal), Shown(everyByte)), "") << start.before;
    // The passage's own model is checked as well as the terminal: later repaints are drawn from
    // it, so it must not lose a cell to the shortening either.
    EXPECT_EQ(Differences(Shown(passage.model()), Shown(everyByte)), "") << start.before;
  }
}

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class RepaintTest : public testing::TestWithParam<RepaintCase> {};

TEST_P(RepaintTest, TheTerminalShowsTheChildsScreenAgainAndGoesOnAlike) {
  Passage passage;
  // A reference to the model inside the passage, not a copy: it follows each later feed and is the
  // measure for the terminal throughout.
  TerminalModel& child = passage.model();
  TerminalModel terminal(80, 25, {});
  Feed(passage, terminal, GetParam().before);
  passage.noteChangedRows(child.takeChangedRows());
  // Ends the test here if the two already differ, since a difference found later would then say
  // nothing of the repaint.
  ASSERT_EQ(Differences(Shown(terminal), Shown(child)), "") << "before the pop-up";

  // A pop-up over rows 3 to 10, in its own colours, the cursor hidden.
  std::string left;
  // These bytes must reach the terminal before the pop-up does. With the child's origin mode,
  // insertion or line drawing still on, the painter's positions and characters would land wrongly.
  passage.leaveToPainter(left);
  Feed(terminal, left);
  std::string popUp = "\033[?25l";
  for (int row = 3; row <= 10; ++row) popUp += "\033[" + std::to_string(row + 1) + ";5H\033[97;44m" + std::string(70, '#');
  // The painter also leaves the cursor elsewhere, hidden, and its own colours in the pen. The
  // repaint has to undo these as well as the cells.
  Feed(terminal, popUp + "\033[20;7H");
  // One flag for each of the 25 rows, set for exactly those the pop-up drew on. The loop must keep
  // the bounds of the one above, or rows of # could stay behind.
  std::vector<bool> touched(25, false);
  for (int row = 3; row <= 10; ++row) touched[static_cast<size_t>(row)] = true;
  std::string givenBack;
  passage.giveBack(touched, givenBack);
  Feed(terminal, givenBack);
  // The child's model never saw the pop-up, so it still holds the screen to be restored.
  EXPECT_EQ(Differences(Shown(terminal), Shown(child)), "") << "after the pop-up";

  // More output brings out state that no cell shows. After 80 characters on row 5 the cursor
  // stands in the last column with a wrap pending: X must go to the start of row 6, not over the
  // last a.
  Feed(passage, terminal, GetParam().after);
  EXPECT_EQ(Differences(Shown(terminal), Shown(child)), "") << "with more output";
}

// The character comes first here, the reverse of the std::string constructor. The count must not
// be negative, as the cast would turn it into a huge size.
std::string Repeated(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The wrap rows come in pairs of opposites: WrapPendingBehindAPenChange must keep the wrap through
// a colour change, while in NoWrapPendingAfterAMove a cursor move has ended it, so X replaces the
// last d and Y wraps.
INSTANTIATE_TEST_SUITE_P(
    Repaints, RepaintTest,
    testing::Values(
        RepaintCase{"ShellPrompt", "$ ls\r\nnotes.txt\r\n$ ", "echo"},
        RepaintCase{"WrapPendingAfterTheLastColumn", "\033[5;1H" + Repeated('a', 80), "XY"},
        RepaintCase{"WrapPendingOnTheLastRow", "\033[25;1H" + Repeated('b', 80), "XY"},
        RepaintCase{"WrapPendingBehindAPenChange", "\033[6;1H" + Repeated('c', 80) + "\033[1;31m", "XY"},
        RepaintCase{"NoWrapPendingAfterAMove", "\033[7;1H" + Repeated('d', 80) + "\033[7;80H", "XY"},
        RepaintCase{"WrapPendingAfterAWideGlyph", "\033[8;79H\xe6\x97\xa5", "XY"},
        RepaintCase{"GlyphSplitBetweenSlices", "\033[9;80H\xc3", "\xa9XY"},
        RepaintCase{"NoWrappingMode", "\033[?7l\033[1;75H0123456789", "AB"},
        RepaintCase{"LineDrawingShiftedOut", "\033)0\016lqk", "lqkx"},
        RepaintCase{"LineDrawingInG0", "\033[4;1H\033(0lqqk", "mqqj"},
        RepaintCase{"InsertionMode", "\033[5;1Habcdef\033[5;3H\033[4h", "XY"},
        RepaintCase{"OriginModeInARegion", "\033[5;12r\033[?6h\033[2;3H", "Z\n\n\n\n\n\n\n\n\n\nW\033[1;1HQ"},
        RepaintCase{"ColoursAndRenditions",
                    "\033[4;1H\033[1;3;4;38;5;202;48;2;1;2;3mhot\033[0;7;9mrev\033[31;103mbright\033[4:2mdouble",
                    " more"},
        RepaintCase{"BlanksWrittenAndErased", "\033[5;1Hab   \033[44m  \033[0m\033[6;1H\033[42m\033[K", "z"},
        RepaintCase{"CursorSavedAndRestored", "\033[3;5H\0337\033[1;31m\033[10;10Hq\0338", "qx"},
        RepaintCase{"HiddenCursor", "\033[?25l\033[12;40H", "x"},
        RepaintCase{"CombiningCharacter", "\033[6;1He\xcc\x81", "!"},
        RepaintCase{"AlternateScreenAndBack", "primary\r\n\033[?1049h\033[2J\033[Halternate", "\033[?1049lX"},
        RepaintCase{"FullReset", "\033[1;31mred\033[5;9r\033c", "plain"},
        RepaintCase{"NewLineMode", "\033[20h\033[5;3Hab", "\ncd\nef"},
        RepaintCase{"StringsThatShowNothing", "\033[5;1Hab\033_apc\033\\\033^pm\033\\\033Xsos\033\\cd", "ef"},
        RepaintCase{"EightBitControls", "\x9b" "5;1Hab\x9b" "1mcd\x9f" "apc\x9c" "\xc2\x9b" "7;1Hef", "\xc2\x9b" "2mgh"}),
    [](const testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

// Output in pieces, the 8-bit controls among them, through the passage: a
// C1 control, alone or as UTF-8, is kept or passed exactly as its ESC form.
struct C1Case {
  const char* name;
  // Each slice is fed in a call of its own, so the cuts between them are part of the case.
  std::vector<std::string> slices;  // the child's output, as it came
  std::string passed;               // what the terminal got
};

void PrintTo(const C1Case& c, std::ostream* os) { *os << c.name; }

class C1Test : public testing::TestWithParam<C1Case> {};

TEST_P(C1Test, IsFilteredAsItsEscapeForm) {
  Passage passage;
  std::string passed;
  for (const std::string& slice : GetParam().slices) {
    passage.feed(slice.data(), slice.size());
    // The pieces are joined, so the test fixes what comes out and in which order, but not the
    // slice after which a held byte leaves.
    passed += passage.takeOutput();
  }
  EXPECT_EQ(passed, GetParam().passed);
}

// What passes leaves in its ESC form: the byte 9B before "31m" becomes ESC [. The same byte values
// inside a glyph are no controls, as in E2 80 9C. Bytes that are not UTF-8 become replacement
// glyphs: one for the cut-off E6 97, one each for FF and A0.
INSTANTIATE_TEST_SUITE_P(
    Controls, C1Test,
    testing::Values(C1Case{"CsiPasses", {"\x9b" "31mX"}, "\033[31mX"},
                    C1Case{"CsiQueryKept", {"a\x9b" "6nb\x9b" "c"}, "ab"},
                    C1Case{"CsiInputModeKept", {"\x9b?1000h\x9b?2004h"}, ""},
                    C1Case{"CsiInUtf8", {"\xc2\x9b" "6n\xc2\x9b" "1m"}, "\033[1m"},
                    C1Case{"CsiInUtf8SplitBetweenSlices", {"x\xc2", "\x9b" "5n", "y"}, "xy"},
                    C1Case{"OscQueryKept", {"\x9d" "11;?\x9c" "z"}, "z"},
                    C1Case{"OscTitlePasses", {"\xc2\x9d" "0;t\xc2\x9c"}, "\033]0;t\033\\"},
                    C1Case{"DeviceControlStringKept", {"\x90$q\"p\x9c" "x"}, "x"},
                    C1Case{"ApplicationStringKept", {"\x9f" "apc\x9c\xc2\x9e" "pm\xc2\x9c" "y"}, "y"},
                    C1Case{"IdentifyKept", {"\x9a"}, ""},
                    C1Case{"GlyphsWithTheSameBytesStay", {"\xe6\x97\xa5\xc2\xa9\xe2\x80\x9c"}, "\xe6\x97\xa5\xc2\xa9\xe2\x80\x9c"},
                    C1Case{"GlyphSplitBetweenSlices", {"\xc2", "\xa9!"}, "\xc2\xa9!"},
                    C1Case{"NotUtf8IsTheReplacementGlyph", {"a\xe6\x97", "\033[1mb\xff\xa0"},
                           "a\xef\xbf\xbd\033[1mb\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const testing::TestParamInfo<C1Case>& info) { return std::string(info.param.name); });

}  // namespace
