// What the child's bytes become on the PC screen: characters as code page
// 437 bytes and pens as PC attributes, through the libvterm model.
#include <gtest/gtest.h>

#include <string>

#include "host/foreground/cell_attributes.hpp"
#include "host/foreground/terminal_model.hpp"

namespace {

using foreground::PcAttribute;
using foreground::PcCharacter;
using foreground::TerminalModel;

struct PenCase {
  const char* name;
  const char* bytes;  // SGR sequences, then the character X at row 0, column 0
  uint8_t colour;     // the attribute on a colour adapter
  uint8_t mono;       // on a monochrome adapter
};

class PenTest : public testing::TestWithParam<PenCase> {};

TEST_P(PenTest, BecomesThePcAttribute) {
  TerminalModel model(80, 25, {});
  std::string bytes = std::string(GetParam().bytes) + "X";
  model.feed(bytes.data(), bytes.size());
  VTermScreenCell cell = model.cell(0, 0);
  ASSERT_EQ(cell.chars[0], U'X');
  EXPECT_EQ(PcAttribute(cell, false), GetParam().colour);
  EXPECT_EQ(PcAttribute(cell, true), GetParam().mono);
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PenTest,
    testing::Values(PenCase{"Default", "", 0x07, 0x07}, PenCase{"RedOnGreen", "\033[31;42m", 0x24, 0x07},
                    PenCase{"YellowOnBlue", "\033[33;44m", 0x16, 0x07},
                    PenCase{"CyanOnMagenta", "\033[36;45m", 0x53, 0x07},
                    PenCase{"BrightWhite", "\033[97m", 0x0F, 0x07},
                    PenCase{"BrightBackgroundLosesIntensity", "\033[30;103m", 0x60, 0x07},
                    PenCase{"BoldIsIntensity", "\033[1;34m", 0x09, 0x0F},
                    PenCase{"ReverseSwaps", "\033[7;32m", 0x02 << 4 | 0x00, 0x70},
                    PenCase{"ReverseDefault", "\033[7m", 0x70, 0x70},
                    PenCase{"BoldReverse", "\033[1;7m", 0x78, 0x78},
                    PenCase{"Blink", "\033[5;35m", 0x85, 0x87},
                    PenCase{"UnderlineOnMono", "\033[4m", 0x07, 0x01},
                    PenCase{"Palette196IsNearestRed", "\033[38;5;196m", 0x04, 0x07},
                    PenCase{"Palette21IsBlue", "\033[38;5;21m", 0x01, 0x07},
                    PenCase{"PaletteGrey250IsLightGrey", "\033[38;5;250m", 0x07, 0x07},
                    PenCase{"PaletteGrey238IsDarkGrey", "\033[38;5;238m", 0x08, 0x07},
                    PenCase{"RgbOrangeIsBrown", "\033[38;2;170;85;0m", 0x06, 0x07},
                    PenCase{"RgbBackground", "\033[48;2;0;0;170m", 0x17, 0x07},
                    PenCase{"ResetAfterColours", "\033[31;44m\033[0m", 0x07, 0x07}),
    [](const testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

struct CharacterCase {
  char32_t character;
  uint8_t byte;
};

TEST(CharacterTest, OwnGlyphNearGlyphOrBlank) {
  const CharacterCase cases[] = {
      {U'A', 'A'},   {U'~', '~'},    {U'═', 0xCD},   {U'☺', 0x01},  {U'⌂', 0x7F},  {U'é', 0x82},
      {U'█', 0xDB},  {U'\u00A0', 0xFF}, {U'’', '\''}, {U'“', '"'},   {U'—', '-'},   {U'╭', 0xDA},
      {U'━', 0xC4},  {U'┃', 0xB3},   {U'中', ' '},   {U'\u0001', ' '}, {U'€', ' '},
  };
  for (const CharacterCase& c : cases)
    EXPECT_EQ(PcCharacter(c.character), c.byte) << "U+" << std::hex << static_cast<uint32_t>(c.character);
}

TEST(ModelTest, AltScreenCursorAndLargeWrites) {
  TerminalModel model(80, 25, {});
  // The alternate screen keeps the main one for the return.
  std::string bytes = "MAIN\033[?1049h\033[2J\033[HALT\033[5;10H";
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(model.cell(0, 0).chars[0], U'A');
  EXPECT_EQ(model.cursor().row, 4);
  EXPECT_EQ(model.cursor().col, 9);
  bytes = "\033[?1049l";
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(model.cell(0, 0).chars[0], U'M');
  // Hidden cursor.
  bytes = "\033[?25l";
  model.feed(bytes.data(), bytes.size());
  EXPECT_FALSE(model.cursorVisible());
  // Megabytes in one call go in slices.
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "line " + std::to_string(i) + "\r\n";
  model.feed(big.data(), big.size());
  EXPECT_EQ(model.cell(23, 0).chars[0], U'l');
  EXPECT_EQ(model.cell(23, 5).chars[0], U'1');  // "line 199999"
}

// A colour change of more arguments than libvterm 0.1.4 holds (it faulted):
// the first 16 are taken.
TEST(ModelTest, AControlSequenceOfManyArgumentsTakesTheFirst16) {
  TerminalModel model(80, 25, {});
  std::string bytes = "\033[1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31;44;4;5;7mX\033[1:2::::::::::::::::::9lY";
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(PcAttribute(model.cell(0, 0), false), 0x04);
  EXPECT_EQ(model.cell(0, 1).chars[0], U'Y');
}

// Several DEC private modes in one sequence are each set (libvterm 0.1.4
// took the first only): the mouse reports and their encoding alike, and
// wrapping and the cursor together.
TEST(ModelTest, EveryModeOfOneSequenceIsSet) {
  for (const char* modes : {"\033[?1006;1000h", "\033[?1000;1006h"}) {
    std::string sent;
    TerminalModel model(80, 25, [&](const char* b, size_t n) { sent.append(b, n); });
    model.feed(modes, std::char_traits<char>::length(modes));
    model.mouseMove(4, 9, VTERM_MOD_NONE);
    model.mouseButton(1, true, VTERM_MOD_NONE);
    EXPECT_EQ(sent, "\033[<0;10;5M") << modes + 1;
  }
  TerminalModel model(80, 25, {});
  std::string bytes = "\033[?7;25l";
  model.feed(bytes.data(), bytes.size());
  EXPECT_FALSE(model.cursorVisible());
}

// REP before any glyph: libvterm 0.1.4 looped forever on it.
TEST(ModelTest, ARepeatBeforeAnyGlyphEnds) {
  TerminalModel model(80, 25, {});
  std::string bytes = "\033[3bok";
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(model.cell(0, model.cursor().col - 1).chars[0], U'k');
}

// A wide glyph repeated across the line's end faulted libvterm 0.1.4: it is
// repeated as a terminal repeats it, wrapping onto the next line.
TEST(ModelTest, AWideGlyphRepeatedPastTheLineEndWraps) {
  TerminalModel model(80, 25, {});
  std::string bytes = std::string(63, '0') + "\xE4\xB8\xAD\033[20b";  // 中 and 20 more
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(model.cell(0, 63).chars[0], U'\u4E2D');
  EXPECT_EQ(model.cell(0, 77).chars[0], U'\u4E2D');
  EXPECT_EQ(model.cell(1, 0).chars[0], U'\u4E2D');  // 中 eight times on row 1, thirteen on row 2
  EXPECT_EQ(model.cell(1, 24).chars[0], U'\u4E2D');
  EXPECT_EQ(model.cursor().row, 1);
  EXPECT_EQ(model.cursor().col, 26);
}

TEST(ModelTest, AnswersQueriesToTheChild) {
  std::string answered;
  TerminalModel model(80, 25, [&](const char* b, size_t n) { answered.append(b, n); });
  std::string bytes = "\033[3;7H\033[6n";
  model.feed(bytes.data(), bytes.size());
  EXPECT_EQ(answered, "\033[3;7R");
}

// Control strings, fed in slices of a byte and whole: libvterm never sees
// them (it faulted on a request for DECSCL and kept the text of the others
// in the cells); the cells show only the text around them and the child
// gets no answer.
struct StringCase {
  const char* name;
  std::string bytes;
};

class StringTest : public testing::TestWithParam<StringCase> {};

TEST_P(StringTest, LeavesNoTraceAndNoAnswer) {
  for (bool byteByByte : {false, true}) {
    std::string answered;
    TerminalModel model(80, 25, [&](const char* b, size_t n) { answered.append(b, n); });
    std::string bytes = "ab" + GetParam().bytes + "cd";
    if (byteByByte)
      for (char c : bytes) model.feed(&c, 1);
    else
      model.feed(bytes.data(), bytes.size());
    std::string row;
    for (int column = 0; column < 6; ++column) row += static_cast<char>(model.cell(0, column).chars[0]);
    EXPECT_EQ(row, std::string("abcd") + '\0' + '\0') << (byteByByte ? "byte by byte" : "whole");
    EXPECT_EQ(answered, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, StringTest,
    testing::Values(StringCase{"RequestForTheConformanceLevel", "\033P$q\"p\033\\"},
                    StringCase{"RequestForTheRenditions", "\033P$qm\033\\"},
                    StringCase{"RequestEndedByBell", "\033P$q\"p\a"},
                    StringCase{"ApplicationProgramCommand", "\033_hidden text\033\\"},
                    StringCase{"PrivacyMessage", "\033^hidden\033\\"},
                    StringCase{"StartOfString", "\033Xhidden\033\\"},
                    StringCase{"CancelledBySub", "\033_hidden\x1a"},
                    StringCase{"RequestBehindBytesAnEscapeIgnores", "\033\xff\x7f\xc3\xa9P$q\"p\033\\"}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every cell and the cursor of two models.
std::string Screen(const TerminalModel& m) {
  std::string s;
  for (int r = 0; r < m.rows(); ++r)
    for (int c = 0; c < m.columns(); ++c) {
      VTermScreenCell cell = m.cell(r, c);
      s += std::to_string(cell.chars[0]) + "/" + std::to_string(PcAttribute(cell, false)) + " ";
    }
  return s + "@" + std::to_string(m.cursor().row) + "," + std::to_string(m.cursor().col);
}

// Long runs of plain lines are partly left out of the model: the screen must
// be what feeding every byte gives, whatever came before the run (short and
// wrapping lines, colours, cursor moves, a CR LF-less line end, UTF-8).
TEST(ModelTest, LeavingOutHiddenLinesChangesNoCell) {
  std::string text = "\033[5;20Hstart\033[31m";
  for (int i = 0; i < 400; ++i) {
    text += std::string(static_cast<size_t>(i * 7 % 150), static_cast<char>('a' + i % 26));
    text += i % 37 == 0 ? "\n" : "\r\n";
    if (i % 97 == 0) text += "\033[2;3H\033[1mé═\033[0m";
    if (i == 300) text += "x\033[10;10H";
  }
  text += "tail";
  TerminalModel whole(80, 25, {});
  whole.feed(text.data(), text.size());
  TerminalModel byByte(80, 25, {});
  for (char c : text) byByte.feed(&c, 1);
  EXPECT_EQ(Screen(whole), Screen(byByte));
}

// A screen made smaller keeps the cursor and the one DECSC saved on it, as
// a terminal resized does: the cells beyond are gone, a glyph written after
// the restore stands in the last column, and the pen and cursor
// visibility in use stay as they were.
TEST(ModelTest, AResizeKeepsTheCursorAndTheSavedOneOnTheScreen) {
  TerminalModel model(200, 60, {});
  std::string before = "\033[40;150H\033[1mS\0337\033[0m\033[?25l\033[50;190Hc";
  model.feed(before.data(), before.size());
  model.resize(80, 25);
  EXPECT_EQ(model.rows(), 25);
  EXPECT_EQ(model.columns(), 80);
  EXPECT_EQ(model.cursor().row, 24);
  EXPECT_EQ(model.cursor().col, 79);
  EXPECT_FALSE(model.cursorVisible());
  EXPECT_EQ(model.pen().attrs.bold, 0u);
  std::string after = "\0338R";
  model.feed(after.data(), after.size());
  EXPECT_EQ(model.cell(24, 79).chars[0], U'R');
  EXPECT_EQ(model.cell(24, 79).attrs.bold, 1u);  // the pen DECSC saved, as DECRC brings it
  model.resize(200, 60);
  EXPECT_EQ(model.cell(24, 79).chars[0], U'R');
  EXPECT_EQ(model.cell(39, 149).chars[0], 0u);  // gone with the smaller screen
}

}  // namespace

namespace {

// The renditions libvterm does not keep are kept beside it, cell by cell,
// through moves and scrolls; a colour given to the underline is taken for no
// rendition of its own, however it is cut short.
TEST(ExtraRenditionTest, StayWithTheirCells) {
  TerminalModel model(80, 25, {});
  std::string bytes =
      "\033[2;4mA\033[22;8mB\033[0;53;58;5;196mC\033[58;2;10;20;30;1mD\033[59;55;28mE\033[58;2;1m"
      "\033[0mF\033[1;1H\033[2@\033[2;1H\n";  // two cells inserted before them; the cursor to row 3
  model.feed(bytes.data(), bytes.size());
  struct Expected {
    char32_t character;
    bool dim, concealed, overline, coloured;
    int colour;
  };
  const Expected expected[] = {{U'A', true, false, false, false, 0},  {U'B', false, true, false, false, 0},
                               {U'C', false, false, true, true, 196}, {U'D', false, false, true, true, -1},
                               {U'E', false, false, false, false, 0}, {U'F', false, false, false, false, 0}};
  for (int i = 0; i < 6; ++i) {
    const Expected& e = expected[i];
    VTermScreenCell cell = model.cell(0, i + 2);
    foreground::ExtraRendition extra = model.extraAt(0, i + 2);
    ASSERT_EQ(cell.chars[0], e.character) << i;
    EXPECT_FALSE(cell.attrs.blink) << i;
    EXPECT_EQ(extra.dim, e.dim) << i;
    EXPECT_EQ(extra.concealed, e.concealed) << i;
    EXPECT_EQ(extra.overline, e.overline) << i;
    EXPECT_EQ(extra.underlineColoured, e.coloured) << i;
    if (e.colour >= 0 && e.coloured) {
      EXPECT_EQ(extra.underlineColour.indexed.idx, e.colour) << i;
    }
  }
  EXPECT_TRUE(model.cell(0, 3).attrs.underline);  // B keeps A's underline
  EXPECT_TRUE(model.cell(0, 5).attrs.bold);       // D is bold, and not in a colour of 10, 20 and 30
  VTermScreenCell d = model.cell(0, 5);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&d.fg));
  EXPECT_EQ(model.extraPen(), foreground::ExtraRendition{});
}

// The numbers of a colour are no renditions, whatever they are.
TEST(ExtraRenditionTest, AColoursNumbersAreNoRenditions) {
  TerminalModel model(80, 25, {});
  std::string bytes = "\033[38;5;2mG\033[48;2;8;53;58mH\033[38:5:2;4mI";
  model.feed(bytes.data(), bytes.size());
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(model.extraAt(0, column), foreground::ExtraRendition{}) << column;
  EXPECT_TRUE(model.cell(0, 2).attrs.underline);
}

}  // namespace
