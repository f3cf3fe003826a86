// The text services of INT 10h: mode, cursor, pages, scrolling, cell writes
// and teletype output, and the screen as the display shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios_machine.hpp"

namespace {

using biostest::call;
using biostest::data16;
using biostest::data8;

// The machine starts as a colour VGA in mode 3, so tests that write memory directly use segment
// B800h, two bytes a cell, with the character low and the attribute high.
class Video : public ::testing::Test {
 protected:
  void type(const std::string& text) {
    // The inner cast keeps a character above 7Fh from being sign-extended over the function number
    // 0Eh in AH.
    for (char c : text) call(*m, 0x10, static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)));
  }
  // Reads through the displayed screen, so it follows the selected page; tests of other pages read
  // memory themselves.
  uint16_t cell(int row, int column) const { return pc::displayedScreen(*m).cell(row, column); }
  std::string rowText(int row, int from, int count) const {
    pc::TextScreen s = pc::displayedScreen(*m);
    std::string text;
    for (int c = from; c < from + count; ++c) text += static_cast<char>(s.cell(row, c) & 0xFF);
    return text;
  }
  void setCursor(uint8_t row, uint8_t column, uint8_t page = 0) {
    // BH carries the page, DH the row and DL the column.
    call(*m, 0x10, 0x0200, static_cast<uint16_t>(page << 8), 0, pc::Regs::word(row, column));
  }
  void fillScreen(uint16_t cellWord) {
    // 4000 bytes are the 25 * 80 cells of page 0; whatever follows keeps its blanks.
    for (uint16_t off = 0; off < 4000; off += 2) m->memory().write16(0xB800, off, cellWord);
  }

  std::unique_ptr<pc::Machine> m = biostest::biosMachine();
};

TEST_F(Video, SetModeFillsTheDataAreaAndClearsEveryPage) {
  // This is the last word of the 32 KiB of text memory, far outside page 0, so its clearing shows
  // that every page is reached.
  m->memory().write16(0xB800, 0x7FFE, 0x4141);
  setCursor(5, 6);
  call(*m, 0x10, 0x0001);
  EXPECT_EQ(data8(*m, 0x49), 1);
  EXPECT_EQ(data16(*m, 0x4A), 40);
  EXPECT_EQ(data16(*m, 0x4C), 0x0800);
  // The cursor word of page 0 held row 5, column 6 before; the mode set must bring it home.
  EXPECT_EQ(data16(*m, 0x50), 0);
  EXPECT_EQ(m->memory().read16(0xB800, 0x7FFE), 0x0720);
  pc::TextScreen s = pc::displayedScreen(*m);
  EXPECT_EQ(s.columns, 40);
  EXPECT_EQ(s.rows, 25);
  call(*m, 0x10, 0x0003);
  EXPECT_EQ(data16(*m, 0x4A), 80);
  EXPECT_EQ(data16(*m, 0x4C), 0x1000);
  EXPECT_EQ(data16(*m, 0x60), 0x0607);
}

// Every word of the adapter's text memory becomes a blank, and not a byte
// beyond it: 32 KiB at B800h in a colour mode, 4 KiB at B000h on a
// monochrome adapter.
TEST(VideoMemory, SetModeClearsTheWholeTextMemoryAndNothingPastIt) {
  struct Case {
    pc::Display display;
    uint16_t mode, segment, bytes;
  };
  for (Case c : {Case{pc::Display::VgaColour, 0x0003, 0xB800, 0x8000},
                 Case{pc::Display::Monochrome, 0x0007, 0xB000, 0x1000}}) {
    auto m = biostest::biosMachine(c.display);
    // Two bytes past the end are filled as well, so that a clear running too far would overwrite
    // them.
    m->memory().fill(c.segment, 0, c.bytes + 2u, 0x41);
    call(*m, 0x10, c.mode);
    int notBlank = 0;
    for (uint32_t off = 0; off < c.bytes; off += 2)
      if (m->memory().read16(c.segment, static_cast<uint16_t>(off)) != 0x0720) ++notBlank;
    EXPECT_EQ(notBlank, 0) << c.segment;
    // The first byte past the end is addressed through a higher segment, since bytes / 16
    // paragraphs equal the size: B800h + 800h = C000h, and B000h + 100h = B100h.
    EXPECT_EQ(m->memory().read16(static_cast<uint16_t>(c.segment + c.bytes / 16), 0), 0x4141) << c.segment;
  }
}

TEST_F(Video, SetModeWithBit7KeepsVideoMemory) {
  m->memory().write16(0xB800, 0, 0x1E41);
  call(*m, 0x10, 0x0083);
  EXPECT_EQ(cell(0, 0), 0x1E41);
  // Bit 7 is only a request to keep memory; the data area records plain mode 3.
  EXPECT_EQ(data8(*m, 0x49), 3);
}

TEST_F(Video, CursorPositionIsKeptPerPageWithTheShape) {
  setCursor(10, 20);
  setCursor(3, 4, 2);
  // A start line of 20h hides the cursor while its position stays as it was.
  call(*m, 0x10, 0x0100, 0, 0x2000);
  pc::Regs r = call(*m, 0x10, 0x0300, 0x0000);
  EXPECT_EQ(r.dx, 0x0A14);
  EXPECT_EQ(r.cx, 0x2000);
  EXPECT_EQ(call(*m, 0x10, 0x0300, 0x0200).dx, 0x0304);
  // Positions are one word per page from 50h, so page 2 is at 54h.
  EXPECT_EQ(data16(*m, 0x54), 0x0304);
  pc::TextScreen s = pc::displayedScreen(*m);
  EXPECT_EQ(s.cursorRow, 10);
  EXPECT_EQ(s.cursorColumn, 20);
  EXPECT_FALSE(s.cursorVisible);
  call(*m, 0x10, 0x0100, 0, 0x0607);
  EXPECT_TRUE(pc::displayedScreen(*m).cursorVisible);
}

TEST_F(Video, SelectingAPageShowsItsMemoryAndItsCursor) {
  setCursor(7, 8, 1);
  // Page 1 starts one page size, 1000h, into the segment. Eight such pages fill 32 KiB, so page 8
  // is refused further down and page 1 stays.
  m->memory().write16(0xB800, 0x1000, 0x4F58);
  call(*m, 0x10, 0x0501);
  EXPECT_EQ(data8(*m, 0x62), 1);
  EXPECT_EQ(data16(*m, 0x4E), 0x1000);
  EXPECT_EQ(call(*m, 0x10, 0x0F00).bh(), 1);
  pc::TextScreen s = pc::displayedScreen(*m);
  EXPECT_EQ(s.cell(0, 0), 0x4F58);
  EXPECT_EQ(s.cursorRow, 7);
  EXPECT_EQ(s.cursorColumn, 8);
  call(*m, 0x10, 0x0508);  // there is no ninth page
  EXPECT_EQ(data8(*m, 0x62), 1);
}

// The CRT controller's start address (registers 0Ch, 0Dh, in characters) is
// the active page's start, read and written.
TEST_F(Video, CrtControllerStartAddressIsTheActivePagesStart) {
  auto crtc = [&](uint8_t index) {
    m->out(0x3D4, index);
    return m->in(0x3D5);
  };
  EXPECT_EQ(crtc(0x0C) << 8 | crtc(0x0D), 0x0000);
  call(*m, 0x10, 0x0502);
  EXPECT_EQ(crtc(0x0C) << 8 | crtc(0x0D), 0x1000);
  m->memory().write16(0xB800, 0x1000, 0x4F58);
  m->out(0x3D4, 0x0C);
  m->out(0x3D5, 0x08);
  m->out(0x3D4, 0x0D);
  m->out(0x3D5, 0x00);
  EXPECT_EQ(cell(0, 0), 0x4F58);  // the display starts at page 1 now
  EXPECT_EQ(data16(*m, 0x4E), 0x1000);
}

TEST_F(Video, WritesAtTheCursorRunOnAndLeaveTheCursor) {
  setCursor(0, 78);
  // Three cells from column 78 fill columns 78 and 79 and run on to the start of row 1, yet the
  // cursor stays at 004Eh.
  call(*m, 0x10, 0x0941, 0x001E, 3);
  EXPECT_EQ(cell(0, 78), 0x1E41);
  EXPECT_EQ(cell(0, 79), 0x1E41);
  EXPECT_EQ(cell(1, 0), 0x1E41);
  EXPECT_EQ(cell(1, 1), 0x0720);
  EXPECT_EQ(call(*m, 0x10, 0x0300).dx, 0x004E);
  // Function 0Ah writes the character only: the 70h in BL is ignored and the attribute 1Eh
  // remains.
  call(*m, 0x10, 0x0A42, 0x0070, 2);
  EXPECT_EQ(cell(0, 78), 0x1E42);
  EXPECT_EQ(cell(0, 79), 0x1E42);
  EXPECT_EQ(call(*m, 0x10, 0x0800).ax, 0x1E42);
}

TEST_F(Video, WritesReachTheGivenPage) {
  setCursor(0, 0, 2);
  call(*m, 0x10, 0x095A, 0x0207, 1);
  // Page 2 begins at 2 * 1000h = 2000h, and the displayed page 0 must stay blank.
  EXPECT_EQ(m->memory().read16(0xB800, 0x2000), 0x075A);
  EXPECT_EQ(cell(0, 0), 0x0720);
  EXPECT_EQ(call(*m, 0x10, 0x0800, 0x0200).ax, 0x075A);
}

TEST_F(Video, TeletypeHandlesControlCharactersAndKeepsAttributes) {
  fillScreen(0x1F20);
  // C overwrites B after the backspace, and D overwrites A after the carriage return, giving "DC".
  // The line feed keeps column 1, so E lands at row 1, column 1, and the cursor ends at column 2.
  type("AB\bC\rD\n\aE");
  EXPECT_EQ(rowText(0, 0, 3), "DC ");
  EXPECT_EQ(cell(0, 0), 0x1F44);
  EXPECT_EQ(cell(1, 1), 0x1F45);
  EXPECT_EQ(m->bios().bells(), 1u);
  EXPECT_EQ(call(*m, 0x10, 0x0300).dx, 0x0102);
  EXPECT_EQ(m->bios().calls(0x10, 0x0E), 9u);
}

// INT 10h 13h: a string from ES:BP at a given place, with one attribute or
// an attribute after each character, the cursor moved or put back.
TEST_F(Video, WriteStringPutsTheTextAtTheGivenPlace) {
  struct Case {
    uint8_t mode;                 // AL
    std::vector<uint8_t> string;  // at 5000:0010
    uint16_t count;               // CX
    std::vector<uint16_t> cells;  // row 3 from column 77, then row 4 from column 0
    uint16_t cursor;              // afterwards
  };
  const std::vector<Case> cases{
      {0x00, {'a', 'b', 'c', 'd'}, 4, {0x1E61, 0x1E62, 0x1E63, 0x1E64, 0x0720}, 0x0000},
      {0x01, {'a', 'b'}, 2, {0x1E61, 0x1E62, 0x0720, 0x0720, 0x0720}, 0x034F},
      {0x01, {'a', '\r', '\n', 'b'}, 4, {0x1E61, 0x0720, 0x0720, 0x1E62, 0x0720}, 0x0401},
      {0x03, {'x', 0x4F, 'y', 0x2A, 'z', 0x70}, 3, {0x4F78, 0x2A79, 0x707A, 0x0720, 0x0720}, 0x0400},
      {0x02, {'x', 0x4F}, 0, {0x0720, 0x0720, 0x0720, 0x0720, 0x0720}, 0x0000},
  };
  for (const Case& c : cases) {
    m = biostest::biosMachine();
    m->memory().write(0x5000, 0x0010, c.string);
    pc::Regs r;
    r.ax = static_cast<uint16_t>(0x1300 | c.mode);
    r.bx = 0x001E;
    r.cx = c.count;
    r.dx = 0x034D;  // row 3, column 77
    r.es = 0x5000;
    r.bp = 0x0010;
    m->interrupt(0x10, r);
    std::vector<uint16_t> cells{cell(3, 77), cell(3, 78), cell(3, 79), cell(4, 0), cell(4, 1)};
    EXPECT_EQ(cells, c.cells) << "mode " << int(c.mode) << ", " << c.count << " characters";
    EXPECT_EQ(call(*m, 0x10, 0x0300).dx, c.cursor) << "mode " << int(c.mode) << ", " << c.count << " characters";
  }
}

TEST_F(Video, TeletypeWrapsAtTheRowEndAndScrollsAtTheBottom) {
  fillScreen(0x1720);
  m->memory().write16(0xB800, 160 * 1, 0x1731);  // row 1 begins with '1'
  m->memory().write8(0xB800, 160 * 24 + 1, 0x2E);  // the cursor's cell on row 24
  setCursor(24, 0);
  // Eighty characters fill row 24 exactly; the wrap after the last one scrolls the screen by one
  // row, so the '1' of row 1 arrives in row 0.
  type(std::string(80, 'x'));
  pc::TextScreen s = pc::displayedScreen(*m);
  EXPECT_EQ(s.cell(0, 0), 0x1731);
  EXPECT_EQ(s.cell(23, 0) & 0xFF, 'x');
  EXPECT_EQ(s.cell(23, 79) & 0xFF, 'x');
  EXPECT_EQ(s.cell(24, 0), 0x2E20);  // the new line takes the attribute under the cursor
  EXPECT_EQ(s.cell(24, 79), 0x2E20);
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorColumn, 0);
  type("\n");
  EXPECT_EQ(cell(22, 0) & 0xFF, 'x');
  EXPECT_EQ(call(*m, 0x10, 0x0300).dx, 0x1800);
}

TEST_F(Video, ScrollUpAndDownMoveOnlyTheWindow) {
  // Each row is filled with its own letter, 'a' for row 0, so a cell's character tells which row
  // it came from.
  for (uint8_t row = 0; row < 25; ++row)
    for (uint8_t column = 0; column < 80; ++column)
      m->memory().write16(0xB800, static_cast<uint16_t>((row * 80 + column) * 2), pc::Regs::word(0x07, 'a' + row));
  call(*m, 0x10, 0x0602, 0x4F00, 0x0205, 0x0609);  // rows 2-6, columns 5-9, two lines up
  // Row 2 now holds the 'e' (65h) of row 4, and rows 5 and 6 are blank in attribute 4Fh. Columns 4
  // and 10 and row 7 lie just outside the window and keep their letters.
  EXPECT_EQ(cell(2, 5), 0x0765);
  EXPECT_EQ(cell(4, 9), 0x0767);
  EXPECT_EQ(cell(5, 5), 0x4F20);
  EXPECT_EQ(cell(6, 9), 0x4F20);
  EXPECT_EQ(cell(2, 4), 0x0763);
  EXPECT_EQ(cell(2, 10), 0x0763);
  EXPECT_EQ(cell(7, 5), 0x0768);
  call(*m, 0x10, 0x0701, 0x1700, 0x0205, 0x0609);  // one line down
  EXPECT_EQ(cell(2, 5), 0x1720);
  EXPECT_EQ(cell(3, 5), 0x0765);
  // Scrolling down moved the blank row 5 to row 6, still with the attribute of the first scroll.
  EXPECT_EQ(cell(6, 5), 0x4F20);
}

TEST_F(Video, ScrollingZeroLinesClearsTheWindowWithinTheScreen) {
  fillScreen(0x0758);
  // The corner FFFFh lies far off the screen and must be cut to row 24, column 79; the word at
  // offset 4000, just past the page, shows that nothing more was cleared.
  call(*m, 0x10, 0x0600, 0x1E00, 0x0000, 0xFFFF);
  EXPECT_EQ(cell(0, 0), 0x1E20);
  EXPECT_EQ(cell(24, 79), 0x1E20);
  EXPECT_EQ(m->memory().read16(0xB800, 4000), 0x0720);
}

// Rows are moved as whole runs of cells; a page start from a damaged data
// area that puts rows across the end of the segment still scrolls cell by
// cell, each offset wrapping within the segment.
TEST_F(Video, ScrollingRowsThatWrapAroundTheSegmentMovesEachCell) {
  constexpr uint16_t kPageStart = 0xFF00;  // row 1 runs from FFA0h past FFFFh
  m->memory().write16(0x0040, 0x004E, kPageStart);
  // The cast drops the carry and so wraps the offset: row 1, column 48 is FF00h + 100h, which
  // becomes offset 0.
  auto at = [&](int row, int column) { return static_cast<uint16_t>(kPageStart + (row * 80 + column) * 2); };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 80; ++column)
      m->memory().write16(0xB800, at(row, column), static_cast<uint16_t>(0x0100 * (row + 1) + column));
  call(*m, 0x10, 0x0601, 0x0700, 0x0000, 0x024F);  // rows 0-2, one line up
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(m->memory().read16(0xB800, at(0, column)), 0x0200 + column) << column;
    EXPECT_EQ(m->memory().read16(0xB800, at(1, column)), 0x0300 + column) << column;
    EXPECT_EQ(m->memory().read16(0xB800, at(2, column)), 0x0720) << column;
  }
}

TEST_F(Video, DisplayedScreenOfAMonochromeDisplay) {
  auto mono = biostest::biosMachine(pc::Display::Monochrome);
  // 2 * 81 is the offset of row 1, column 1, one full row of 80 cells and one more.
  mono->memory().write16(0xB000, 2 * 81, 0x7041);
  call(*mono, 0x10, 0x0200, 0, 0, 0x0102);
  pc::TextScreen s = pc::displayedScreen(*mono);
  EXPECT_EQ(s.cell(1, 1), 0x7041);
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorColumn, 2);
  EXPECT_EQ(s.cursorShape, 0x0B0C);
  EXPECT_TRUE(s.cursorVisible);
  call(*mono, 0x10, 0x0501);  // a monochrome adapter has one page
  EXPECT_EQ(data8(*mono, 0x62), 0);
}

}  // namespace
