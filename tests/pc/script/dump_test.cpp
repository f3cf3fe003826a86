// The dump of a screen, byte for byte, and the code page 437 table under it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pc/script/cp437.hpp"
#include "pc/script/dump.hpp"

namespace {

// Builds text screens by hand and compares their dump with the exact text expected, then checks
// the code page 437 glyphs and the UTF-8 encoding beneath it. A dump has 25 lines of characters, a
// line "--", 25 lines of attributes in hex, another "--" and the cursor line, 53 in all, and is 80
// columns wide even for a narrower screen. Tests of the whole text compare one string; the others
// split it into lines and pick them by index.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A blank screen (character 20h, attribute 07h) with a small box in the top
// left corner, "╔══╗" over "║☺ ║" in bright white on blue, where the blank
// inside is a byte 0 with a blinking attribute.
pc::TextScreen boxScreen() {
  pc::TextScreen s;
  s.cells.assign(25 * 80, 0x0720);
  const uint8_t top[] = {0xC9, 0xCD, 0xCD, 0xBB};
  const uint8_t middle[] = {0xBA, 0x01, 0x00, 0xBA};
  for (size_t c = 0; c < 4; ++c) {
    s.cells[c] = static_cast<uint16_t>(0x1F00 | top[c]);
    s.cells[80 + c] = static_cast<uint16_t>(0x1F00 | middle[c]);
  }
  // Replaces the 1F00h that the loop stored here, so the attribute lines must show 8A amid the 1F
  // of the box.
  s.cells[80 + 2] = 0x8A00;
  s.cells[24 * 80 + 79] = 0x4FDB;  // a full block in the last cell
  // Row and column count from 0 here and from 1 in the dump, which gives "cursor 2 3".
  s.cursorRow = 1;
  s.cursorColumn = 2;
  s.cursorShape = 0x2000;
  return s;
}

TEST(Dump, ScreenIsWrittenAsCharactersAttributesAndCursor) {
  std::string expected = "╔══╗" + std::string(76, ' ') + "\n" + "║☺ ║" + std::string(76, ' ') + "\n";
  for (int row = 2; row < 24; ++row) expected += std::string(80, ' ') + "\n";
  expected += std::string(79, ' ') + "█\n";
  expected += "--\n";
  expected += "1F1F1F1F" + repeat("07", 76) + "\n";
  expected += "1F1F8A1F" + repeat("07", 76) + "\n";
  for (int row = 2; row < 24; ++row) expected += repeat("07", 80) + "\n";
  expected += repeat("07", 79) + "4F\n";
  expected += "--\n";
  expected += "cursor 2 3 2000\n";
  EXPECT_EQ(pc::dumpScreen(boxScreen()), expected);
}

TEST(Dump, OnlyTheFirst25RowsOfATallerScreenAreWritten) {
  pc::TextScreen s;
  s.rows = 50;
  s.cells.assign(50 * 80, 0x0741);
  // A 'B' in the first cell past the 25th row, where a dump that went on would show it.
  s.cells[25 * 80] = 0x0742;
  s.cursorRow = 49;
  s.cursorColumn = 79;
  std::vector<std::string> l = lines(pc::dumpScreen(s));
  ASSERT_EQ(l.size(), 53u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(l[static_cast<size_t>(row)], std::string(80, 'A'));
  // The cursor is reported where it stands, even on a row that is not written. The shape 0607 is
  // the default of TextScreen, as the test sets none.
  EXPECT_EQ(l[52], "cursor 50 80 0607");
}

TEST(Dump, CellsANarrowScreenDoesNotHaveAreBlankWithAttributeZero) {
  pc::TextScreen s;
  s.columns = 40;
  // The cells are packed 40 to a row, so a dump that stepped by 80 would mix two rows in one line.
  s.cells.assign(25 * 40, 0x1E41);
  std::vector<std::string> l = lines(pc::dumpScreen(s));
  ASSERT_EQ(l.size(), 53u);
  EXPECT_EQ(l[0], std::string(40, 'A') + std::string(40, ' '));
  // Index 26 is the first attribute line, after 25 lines of characters and the "--".
  EXPECT_EQ(l[26], repeat("1E", 40) + repeat("00", 40));
}

TEST(Cp437, ControlCodesAndHighBytesHaveTheirScreenGlyphs) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {{0x00, U' '},  {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0A, U'◙'},  {0x0D, U'♪'},
                        {0x10, U'►'},  {0x18, U'↑'}, {0x19, U'↓'}, {0x1F, U'▼'}, {0x20, U' '},  {0x41, U'A'},
                        {0x7E, U'~'},  {0x7F, U'⌂'}, {0x80, U'Ç'}, {0xB0, U'░'}, {0xB3, U'│'},  {0xC4, U'─'},
                        {0xC9, U'╔'},  {0xDB, U'█'}, {0xE1, U'ß'}, {0xFA, U'·'}, {0xFE, U'■'},  {0xFF, U'\u00A0'}};
  // The byte is widened to int so that a failure prints its number and not a raw character.
  for (const Case& c : cases) EXPECT_EQ(pc::cp437Glyph(c.byte), c.glyph) << int{c.byte};
}

TEST(Cp437, EveryByteButZeroHasAGlyphOfItsOwn) {
  std::set<char32_t> glyphs;
  // Byte 0 is left out because it shows the same blank as 20h. Two other bytes sharing a glyph
  // would leave the set smaller than 255.
  for (int b = 1; b < 256; ++b) glyphs.insert(pc::cp437Glyph(static_cast<uint8_t>(b)));
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, Utf8EncodingOfEachLength) {
  struct Case {
    char32_t c;
    std::string bytes;
  };
  const Case cases[] = {{U'A', "A"}, {U'\u00E9', "\xC3\xA9"}, {U'\u2554', "\xE2\x95\x94"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    // A new string for each case, since appendUtf8 adds to what is there.
    std::string out;
    pc::appendUtf8(out, c.c);
    EXPECT_EQ(out, c.bytes);
  }
}

}  // namespace
