// The rectangle, box and string operations on video memory.
#include <vector>

#include "tests/screen/kit_machine.hpp"

namespace {

using screen_test::KitMachine;

struct Corners {
  uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Types 1 to 4 are frames in code page 437: single, double, double horizontals with single
// verticals, and the reverse. Any other number, 0 included, is itself the character used for the
// whole frame.
Corners expectedBox(int type) {
  switch (type) {
    case 1: return {196, 179, 218, 191, 192, 217};
    case 2: return {205, 186, 201, 187, 200, 188};
    case 3: return {205, 179, 213, 184, 212, 190};
    case 4: return {196, 186, 214, 183, 211, 189};
    default: {
      uint8_t v = static_cast<uint8_t>(type);
      return {v, v, v, v, v, v};
    }
  }
}

class VideoTest : public testing::Test {
 protected:
  KitMachine pc_;
};

TEST_F(VideoTest, EveryBoxTypeDrawsItsFrameAndLeavesTheInterior) {
  for (int type = 0; type <= 255; ++type) {
    SCOPED_TRACE(type);
    // The pattern is drawn again for each type, or the previous frame would hide a cell that isn't
    // written. Since each cell's value depends on its row and column, a misplaced write shows too.
    pc_.fillPattern();
    pc_.kit.DrawBox(3, 5, 6, 12, type, 0x1E, -1);
    Corners c = expectedBox(type);
    auto at = [&](int row, int column, uint8_t character) {
      EXPECT_EQ(pc_.cell(row, column), 0x1E00 | character) << row << "," << column;
    };
    at(3, 5, c.topLeft);
    at(3, 12, c.topRight);
    at(6, 5, c.bottomLeft);
    at(6, 12, c.bottomRight);
    for (int column = 6; column <= 11; ++column) {
      at(3, column, c.horizontal);
      at(6, column, c.horizontal);
    }
    for (int row = 4; row <= 5; ++row) {
      at(row, 5, c.vertical);
      at(row, 12, c.vertical);
      for (int column = 6; column <= 11; ++column)
        EXPECT_EQ(pc_.cell(row, column), (0x10 + column) << 8 | (0x40 + row));
    }
    // One cell above the frame and one to its right, to catch a frame drawn a position too far.
    EXPECT_EQ(pc_.cell(2, 5), (0x10 + 5) << 8 | (0x40 + 2));
    EXPECT_EQ(pc_.cell(3, 13), (0x10 + 13) << 8 | (0x40 + 3));
  }
}

TEST_F(VideoTest, DrawBoxInAttribute255WritesOnlyTheCharacters) {
  pc_.fillPattern();
  pc_.kit.DrawBox(1, 1, 3, 3, 2, 255, -1);
  // 11h is the pattern's attribute for column 1, kept under the new corner character.
  EXPECT_EQ(pc_.cell(1, 1), (0x11 << 8) | 201);
  EXPECT_EQ(pc_.cell(2, 3), (0x13 << 8) | 186);
  EXPECT_EQ(pc_.cell(3, 2), (0x12 << 8) | 205);
}

TEST_F(VideoTest, FillRectWritesBlanksInTheAttributeOrKeepsTheAttributesWith255) {
  pc_.fillPattern();
  pc_.kit.FillRect(2, 3, 4, 6, 0x70, -1);
  pc_.kit.FillRect(10, 3, 12, 6, 255, -1);
  // The area checked reaches one row and column past both rectangles on most sides, so an overrun
  // shows. In the second rectangle the pattern's attribute stays and just the character becomes a
  // blank.
  for (int row = 1; row <= 13; ++row) {
    for (int column = 1; column <= 7; ++column) {
      uint16_t pattern = static_cast<uint16_t>((0x10 + column) << 8 | (0x40 + row));
      bool inside = column >= 3 && column <= 6;
      uint16_t expected = pattern;
      if (inside && row >= 2 && row <= 4) expected = 0x7020;
      if (inside && row >= 10 && row <= 12) expected = static_cast<uint16_t>((pattern & 0xFF00) | 0x20);
      EXPECT_EQ(pc_.cell(row, column), expected) << row << "," << column;
    }
  }
}

TEST_F(VideoTest, PaintRectSetsAttributesOnlyAnd255IsAnAttributeLikeAnyOther) {
  pc_.fillPattern();
  pc_.kit.PaintRect(5, 10, 6, 11, 0x08);
  // PaintRect writes nothing but attributes, so 255 can't mean "keep" here as it does for FillRect
  // and must appear as FFh.
  pc_.kit.PaintRect(8, 10, 8, 10, 255);
  EXPECT_EQ(pc_.cell(5, 10), 0x0800 | 0x45);
  EXPECT_EQ(pc_.cell(6, 11), 0x0800 | 0x46);
  EXPECT_EQ(pc_.cell(5, 12), (0x10 + 12) << 8 | 0x45);
  EXPECT_EQ(pc_.cell(8, 10), 0xFF00 | 0x48);
}

TEST_F(VideoTest, SaveRectFillsTheBufferRowByRowAndRestoreRectPutsItBack) {
  pc_.fillPattern();
  // Both ends of the rectangle count: rows 3 to 7 are 5 and columns 4 to 20 are 17, so 85 cells.
  std::vector<uint16_t> saved(screen::rectCells(3, 4, 7, 20));
  ASSERT_EQ(saved.size(), 5u * 17u);
  pc_.kit.SaveRect(3, 4, 7, 20, saved);
  size_t i = 0;
  for (int row = 3; row <= 7; ++row)
    for (int column = 4; column <= 20; ++column) EXPECT_EQ(saved[i++], pc_.cell(row, column));

  // The whole screen is wiped first. Otherwise RestoreRect could do nothing and the cells would
  // still match.
  pc_.kit.FillRect(1, 1, 25, 80, 0x07, -1);
  pc_.kit.RestoreRect(3, 4, 7, 20, saved);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool inside = row >= 3 && row <= 7 && column >= 4 && column <= 20;
      uint16_t expected = inside ? static_cast<uint16_t>((0x10 + column) << 8 | (0x40 + row)) : 0x0720;
      ASSERT_EQ(pc_.cell(row, column), expected) << row << "," << column;
    }
  }
}

TEST_F(VideoTest, ABufferRestoresIntoAnyRectangleOfTheSameSize) {
  pc_.fillPattern();
  screen::RectBuffer whole(2000);
  pc_.kit.SaveRect(1, 1, 25, 80, whole);
  // Rows 2 to 3 by columns 2 to 4 are 6 cells, the same shape as the target at rows 20 to 21 and
  // columns 70 to 72. The buffer holds no position, so the caller keeps the shape the same.
  screen::RectBuffer piece(6);
  pc_.kit.SaveRect(2, 2, 3, 4, piece);
  pc_.kit.RestoreRect(20, 70, 21, 72, piece);
  EXPECT_EQ(pc_.cell(20, 70), pc_.cell(2, 2));
  EXPECT_EQ(pc_.cell(21, 72), pc_.cell(3, 4));
  pc_.kit.RestoreRect(1, 1, 25, 80, whole);
  // The full restore also undoes the copied piece.
  EXPECT_EQ(pc_.cell(21, 72), (0x10 + 72) << 8 | (0x40 + 21));
}

TEST_F(VideoTest, PrintAttrWritesAtTheCursorRunningOnIntoTheNextRow) {
  pc_.fillPattern();
  // Three columns are left in row 4, so "ABC" ends at column 80 and "DE" goes to columns 1 and 2
  // of row 5. The cursor itself must not move.
  pc_.kit.MoveCursor(4, 78);
  pc_.kit.PrintAttr("ABCDE", 0x4F);
  EXPECT_EQ(pc_.cell(4, 78), 0x4F41);
  EXPECT_EQ(pc_.cell(4, 80), 0x4F43);
  EXPECT_EQ(pc_.cell(5, 1), 0x4F44);
  EXPECT_EQ(pc_.cell(5, 2), 0x4F45);
  EXPECT_EQ(pc_.cell(5, 3), (0x10 + 3) << 8 | 0x45);
  screen::CursorState cursor = pc_.kit.GetCursor();
  EXPECT_EQ(screen::cursorRow(cursor), 4);
  EXPECT_EQ(screen::cursorColumn(cursor), 78);
}

TEST_F(VideoTest, PrintAttrIn255KeepsAttributesAndAnEmptyTextChangesNothing) {
  pc_.fillPattern();
  pc_.kit.MoveCursor(1, 1);
  pc_.kit.PrintAttr("xy", 255);
  EXPECT_EQ(pc_.cell(1, 1), 0x1100 | 'x');
  EXPECT_EQ(pc_.cell(1, 2), 0x1200 | 'y');
  // Both buffers hold the full 25 x 80 screen, so a write anywhere by the empty text would be
  // noticed.
  screen::RectBuffer before(2000), after(2000);
  pc_.kit.SaveRect(1, 1, 25, 80, before);
  pc_.kit.PrintAttr("", 0x70);
  pc_.kit.SaveRect(1, 1, 25, 80, after);
  EXPECT_EQ(before, after);
}

TEST_F(VideoTest, ReadScreenTextReadsCharactersOnlyRunningOnIntoTheNextRow) {
  pc_.fillPattern();
  // The string's length on entry is the number of characters to read, and an empty string reads
  // nothing. The pattern gives 'F' (46h) in row 6 and 'G' in row 7.
  std::string text(4, '?');
  pc_.kit.ReadScreenText(6, 79, text, -1);
  EXPECT_EQ(text, "FFGG");
  std::string empty;
  pc_.kit.ReadScreenText(6, 79, empty, -1);
  EXPECT_EQ(empty, "");
}

// firstChar counts from 1, and each expected row is exactly width characters long.
struct WindowCase {
  const char* name;
  int firstChar;
  int width;
  std::vector<std::string> rows;  // what the three rows show
};

class PrintLinesWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(PrintLinesWindow, ShowsExactlyWidthCellsPerRow) {
  KitMachine pc;
  pc.kit.FillRect(1, 1, 25, 80, 0x17, -1);
  // Row 10 receives the third line. The dots show whether padding blanks are really written there,
  // and whether anything is written outside the window; on blank rows neither could be seen.
  for (int column = 1; column <= 80; ++column) pc.setCell(10, column, 0x172E);  // a row of dots
  const std::vector<std::string> lines = {"first line", "", "third"};
  pc.kit.MoveCursor(8, 5);
  pc.kit.PrintLines(lines, 3, GetParam().firstChar, GetParam().width, 255, -1);
  for (int i = 0; i < 3; ++i) {
    const std::string& expected = GetParam().rows[static_cast<size_t>(i)];
    EXPECT_EQ(pc.text(8 + i, 5, GetParam().width), expected) << "row " << i;
    // The cell just past the window, and below it the one just before, must keep the dot or the
    // blank they had.
    uint16_t beyond = pc.cell(8 + i, 5 + GetParam().width);
    EXPECT_EQ(beyond, i == 2 ? 0x172E : 0x1720);
    EXPECT_EQ(pc.cell(8 + i, 4), i == 2 ? 0x172E : 0x1720);
  }
  // Attribute 255 leaves the 17h of the background in place.
  EXPECT_EQ(pc.cell(8, 5) >> 8, 0x17);
  screen::CursorState cursor = pc.kit.GetCursor();
  EXPECT_EQ(screen::cursorRow(cursor), 8);
  EXPECT_EQ(screen::cursorColumn(cursor), 5);
}

// From the third character, "first line" gives "rst l" and "third" gives "ird" with two blanks.
// From the eighth, the first line still has "ine", while "third" is already over and gives a blank
// row.
INSTANTIATE_TEST_SUITE_P(
    Windows, PrintLinesWindow,
    testing::Values(WindowCase{"WholeLinesPadded", 1, 12, {"first line  ", "            ", "third       "}},
                    WindowCase{"CutAtTheRightEdge", 1, 4, {"firs", "    ", "thir"}},
                    WindowCase{"FromTheThirdCharacter", 3, 5, {"rst l", "     ", "ird  "}},
                    WindowCase{"BeyondTheEndIsBlank", 8, 4, {"ine ", "    ", "    "}},
                    WindowCase{"AllBeyondTheEnd", 20, 3, {"   ", "   ", "   "}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(VideoTest, PrintLinesWritesTheAttributeUnless255) {
  const std::vector<std::string> lines = {"ab"};
  pc_.kit.MoveCursor(2, 2);
  pc_.kit.PrintLines(lines, 1, 1, 3, 0x4E, -1);
  // The cell after "ab" is padding, and it takes the attribute along with the blank.
  EXPECT_EQ(pc_.cell(2, 2), 0x4E61);
  EXPECT_EQ(pc_.cell(2, 4), 0x4E20);
}

// Page 1 displayed: -1 is page 1's memory, an explicit 0 is page 0's.
TEST_F(VideoTest, PageMinusOneIsTheDisplayedPageAndANumberIsThatPage) {
  pc_.video(0x0501);  // select page 1
  // The word at 0040:004C is the size of a page in bytes. 1000h / 16 is 100h paragraphs, so page 1
  // begins at segment B900h.
  uint16_t page1 = static_cast<uint16_t>(0xB800 + pc_.memory().read16(0x40, 0x4C) / 16);
  ASSERT_EQ(page1, 0xB900);
  pc_.kit.FillRect(1, 1, 1, 2, 0x4F, -1);
  pc_.kit.FillRect(2, 1, 2, 2, 0x2F, 0);
  pc_.kit.DrawBox(3, 1, 5, 3, 1, 0x1F, 0);
  EXPECT_EQ(pc_.cell(1, 1, page1), 0x4F20);
  // Each write is checked on both pages, so one that reached the wrong page can't pass.
  EXPECT_NE(pc_.cell(1, 1), 0x4F20);
  EXPECT_EQ(pc_.cell(2, 1), 0x2F20);
  EXPECT_NE(pc_.cell(2, 1, page1), 0x2F20);
  EXPECT_EQ(pc_.cell(3, 1), 0x1FDA);

  // The same position holds a different letter on each page, which tells the two reads apart.
  pc_.setCell(7, 7, 0x0758, page1);
  pc_.setCell(7, 7, 0x0759);
  std::string displayed(1, ' '), first(1, ' ');
  pc_.kit.ReadScreenText(7, 7, displayed, -1);
  pc_.kit.ReadScreenText(7, 7, first, 0);
  EXPECT_EQ(displayed, "X");
  EXPECT_EQ(first, "Y");
}

// Page 0 displayed, the lines go to page 1 at page 1's own cursor.
TEST_F(VideoTest, PrintLinesStartsAtTheCursorOfThePageItWrites) {
  // Function 02h takes the page in BH and a row and column from 0 in DH and DL: 3 and 4 are row 4,
  // column 5.
  pc_.video(0x0200, 0x0100, 0, 0x0304);  // page 1 cursor at row 4, column 5
  // Page 0's cursor is put elsewhere as a decoy. Lines printed there would mean the displayed
  // page's cursor was used.
  pc_.kit.MoveCursor(20, 20);
  const std::vector<std::string> lines = {"one", "two"};
  pc_.kit.PrintLines(lines, 2, 1, 3, 0x1F, 1);
  EXPECT_EQ(pc_.text(4, 5, 3, 0xB900), "one");
  EXPECT_EQ(pc_.text(5, 5, 3, 0xB900), "two");
  EXPECT_EQ(pc_.cell(4, 5, 0xB900) >> 8, 0x1F);
  EXPECT_EQ(pc_.text(20, 20, 3), "   ");
}

TEST_F(VideoTest, OperationsWithoutAPageWorkOnTheDisplayedPage) {
  pc_.video(0x0502);
  // Each 80 x 25 page takes 100h paragraphs, so page 2 is at BA00h.
  uint16_t page2 = 0xB800 + 2 * 0x100;
  pc_.kit.MoveCursor(1, 1);
  pc_.kit.PrintAttr("P", 0x07);
  pc_.kit.PaintRect(2, 1, 2, 1, 0x30);
  EXPECT_EQ(pc_.cell(1, 1, page2), 0x0750);
  EXPECT_EQ(pc_.cell(2, 1, page2) >> 8, 0x30);
  screen::RectBuffer cell(1);
  pc_.kit.SaveRect(1, 1, 1, 1, cell);
  EXPECT_EQ(cell[0], 0x0750);
}

TEST_F(VideoTest, ColumnsAreReadOnEveryCall) {
  pc_.kit.FillRect(1, 1, 1, 1, 0x07, -1);  // detected in 80 columns
  pc_.video(0x0001);                        // 40 x 25 colour
  pc_.kit.FillRect(2, 1, 2, 1, 0x4F, -1);
  // In 40 columns row 2 begins at byte 80. A column count kept from the first call would have put
  // the cell at byte 160.
  EXPECT_EQ(pc_.memory().read16(0xB800, 80), 0x4F20);
}

TEST_F(VideoTest, MonochromeDisplaysAreWrittenAtB000) {
  // This test needs a machine of its own, because the one in the fixture has a colour display.
  KitMachine mono(pc::MachineConfig{pc::Display::Monochrome});
  mono.kit.FillRect(1, 1, 1, 3, 0x70, -1);
  mono.kit.DrawBox(2, 1, 4, 3, 1, 0x07, -1);
  EXPECT_EQ(mono.cell(1, 2, 0xB000), 0x7020);
  EXPECT_EQ(mono.cell(2, 1, 0xB000), 0x07DA);
}

TEST_F(VideoTest, GetCursorThenSetCursorPutsBackPositionAndShapeEvenHidden) {
  pc_.kit.MoveCursor(12, 34);
  pc_.kit.SetCursorShape(0x2607);
  screen::CursorState saved = pc_.kit.GetCursor();
  // cursorState counts rows and columns from 0 and MoveCursor from 1, so 12, 34 becomes 11, 33.
  // The hiding bit in 2607h must survive in the saved value.
  EXPECT_EQ(saved, screen::cursorState(11, 33, 0x2607));
  pc_.kit.MoveCursor(1, 1);
  // Position and shape are both changed, so SetCursor has to put back each of them.
  pc_.kit.SetCursorShape(0x0E0F);
  pc_.kit.SetCursor(saved);
  pc::Regs r = pc_.video(0x0300);
  // DH is 0Bh (row 11) and DL is 21h (column 33), read from the BIOS and not through the kit.
  EXPECT_EQ(r.dx, 0x0B21);
  EXPECT_EQ(r.cx, 0x2607);
  EXPECT_EQ(pc_.kit.GetCursor(), saved);
}

TEST_F(VideoTest, TheCursorIsThatOfTheDisplayedPage) {
  pc_.video(0x0201, 0x0000, 0, 0x0102);  // page 0 cursor at row 1, column 2 (0-based)
  pc_.video(0x0501);
  pc_.kit.MoveCursor(5, 6);
  // MoveCursor(5, 6) must reach page 1 as 0405h, counted from 0, while page 0 keeps the 0102h set
  // before the switch.
  EXPECT_EQ(pc_.video(0x0300, 0x0100).dx, 0x0405);
  EXPECT_EQ(pc_.video(0x0300, 0x0000).dx, 0x0102);
  EXPECT_EQ(screen::cursorRow(pc_.kit.GetCursor()), 5);
}

TEST_F(VideoTest, PeekByteReadsAnyByteOfMemory) {
  pc_.memory().write8(0x1234, 0x0005, 0xA7);
  EXPECT_EQ(pc_.kit.PeekByte(0x1234, 0x0005), 0xA7);
  // The BIOS keeps the number of columns at 0040:004A, here 80.
  EXPECT_EQ(pc_.kit.PeekByte(0x0040, 0x004A), 80);
}

}  // namespace
