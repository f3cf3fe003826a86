// The mouse driver as programs see it through INT 33h, and its software text
// cursor as it shows in video memory.
#include <gtest/gtest.h>

#include <memory>

#include "pc/bios/bios.hpp"
#include "pc/mouse/mouse.hpp"

namespace {

using pc::HardwareEvent;
using pc::Regs;

// Boots a machine for a test, calls the mouse driver through interrupt 33h with chosen registers,
// and checks the registers that come back and the 16-bit cells in video memory. SetUp writes the
// BIOS mode data and then resets the driver, so a test starts with the pointer hidden in the
// centre cell (12, 40) of an 80 by 25 colour screen. Mouse events from the host are queued on the
// machine and have taken effect by the time the next driver call answers. A test that needs
// another mode goes through setTextMode, which resets the driver again.
constexpr uint16_t kColour = 0xB800;
constexpr uint16_t kBufferSeg = 0x5000;

// Brings no input of its own; it counts how often the machine asks for some.
class CountingInput : public pc::InputSource {
 public:
  void idle(pc::Machine&) override { ++polls; }
  int polls = 0;
};

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = pc::boot();
    machine->setInputSource(&input);
    setTextMode(80, 25, 0x3D4);
  }

  // The BIOS data the driver reads, as the BIOS leaves it after a mode set.
  void setTextMode(uint16_t columns, int rows, uint16_t crtc, uint16_t pageStart = 0) {
    pc::Memory& m = machine->memory();
    m.write16(0x40, 0x4A, columns);
    // The BIOS keeps the number of the last row, so 25 rows are stored as 24.
    m.write8(0x40, 0x84, static_cast<uint8_t>(rows - 1));
    // The CRTC port tells the adapters apart: with 3B4h the cursor is drawn in segment B000h, with
    // 3D4h in B800h.
    m.write16(0x40, 0x63, crtc);
    m.write16(0x40, 0x4E, pageStart);
    // The reset comes after the writes, so that the driver starts from the new mode with the
    // pointer hidden and centred.
    call(0x00);
  }

  // Registers not given are zero. The driver changes r in place, so the copy returned holds its
  // answer.
  Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    machine->interrupt(0x33, r);
    return r;
  }

  // A cell is two bytes, the character in the low one and the attribute in the high one. Cell (12,
  // 40) of 80 columns lies at (12 * 80 + 40) * 2 = 2000. The caller must pass the column count of
  // the mode in use, or the row lands elsewhere.
  uint16_t cell(int row, int column, uint16_t seg = kColour, int columns = 80) {
    return machine->memory().read16(seg, static_cast<uint16_t>((row * columns + column) * 2));
  }
  void setCell(int row, int column, uint16_t value, uint16_t seg = kColour, int columns = 80) {
    machine->memory().write16(seg, static_cast<uint16_t>((row * columns + column) * 2), value);
  }
  // Takes cells and passes pixels, x in CX and y in DX: cell (3, 5) becomes x 40, y 24. The factor
  // of 8 across fits 80 columns; at 40 columns a cell is 16 pixels wide.
  void moveTo(int row, int column) { call(0x04, 0, static_cast<uint16_t>(column * 8), static_cast<uint16_t>(row * 8)); }

  // Declared before the machine, which is given its address, so that it is destroyed after the
  // machine.
  CountingInput input;
  std::unique_ptr<pc::Machine> machine;
};

TEST_F(MouseDriverTest, InstallPointsVector33AtTheDriverWithANonZeroOffset) {
  pc::FarPtr v = machine->vector(0x33);
  EXPECT_EQ(v.seg, pc::kMouseSegment);
  EXPECT_NE(v.off, 0);
}

TEST_F(MouseDriverTest, ResetAnswersWithTwoButtonsAndCentresTheHiddenPointer) {
  setCell(12, 40, 0x1E41);
  Regs r = call(0x00);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  Regs s = call(0x03);
  EXPECT_EQ(s.bx, 0);
  EXPECT_EQ(s.cx, 320);
  EXPECT_EQ(s.dx, 100);
  EXPECT_EQ(cell(12, 40), 0x1E41);  // hidden: nothing drawn
  EXPECT_FALSE(machine->mouse()->cursorVisible());
}

TEST_F(MouseDriverTest, VirtualScreenFollowsTheTextMode) {
  struct Case {
    uint16_t columns;
    int rows;
    uint16_t centreX, centreY, lastX, lastY;
  };
  // A row is 8 pixels high, so 43 rows give 344 lines: centre 172, last 343. The width stays 640
  // for 40 columns too.
  const Case cases[] = {
      {80, 25, 320, 100, 639, 199},
      {40, 25, 320, 100, 639, 199},
      {80, 43, 320, 172, 639, 343},
      {80, 50, 320, 200, 639, 399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    setTextMode(c.columns, c.rows, 0x3D4);
    Regs centre = call(0x03);
    EXPECT_EQ(centre.cx, c.centreX);
    EXPECT_EQ(centre.dx, c.centreY);
    call(0x04, 0, 9999, 9999);
    Regs last = call(0x03);
    EXPECT_EQ(last.cx, c.lastX);
    EXPECT_EQ(last.dx, c.lastY);
  }
}

TEST_F(MouseDriverTest, SetPositionClipsToTheScreen) {
  // The driver has to read these as signed. Taken as unsigned, -5 would be 65531 and clip to the
  // right edge instead of to 0.
  call(0x04, 0, static_cast<uint16_t>(-5), static_cast<uint16_t>(-300));
  Regs r = call(0x03);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
  // The axes are clipped apart: y is pulled back to 199 while x keeps its 100.
  call(0x04, 0, 100, 640);
  r = call(0x03);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 199);
}

TEST_F(MouseDriverTest, PointerEventsFromTheHostAreClipped) {
  machine->queue(HardwareEvent::mouseAt(700, -3));
  Regs r = call(0x03);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(MouseDriverTest, EveryPositionQueryIsAnIdlePoll) {
  call(0x03);
  call(0x03);
  call(0x01);
  call(0x05);
  // The two calls of function 03h count; functions 01h and 05h add no poll.
  EXPECT_EQ(input.polls, 2);
}

// The counter starts at -1 after the reset and the cursor shows at 0. The calls below take it to
// 0, 0, -1, -2, -1 and 0, so the second hide needs a second show.
TEST_F(MouseDriverTest, ShowAndHideNestLikeTheDriverCounter) {
  setCell(12, 40, 0x1E41);
  const uint16_t drawn = 0x6141;  // (1E41 AND 77FF) XOR 7700
  call(0x01);
  EXPECT_EQ(cell(12, 40), drawn);
  call(0x01);  // already shown: the counter stays at 0
  call(0x02);
  EXPECT_EQ(cell(12, 40), 0x1E41);
  call(0x02);
  call(0x01);
  EXPECT_EQ(cell(12, 40), 0x1E41);  // still one hide too many
  call(0x01);
  EXPECT_EQ(cell(12, 40), drawn);
  EXPECT_TRUE(machine->mouse()->cursorVisible());
}

TEST_F(MouseDriverTest, TextCursorMasksApplyToTheCellUnderThePointer) {
  struct Case {
    uint16_t screenMask, cursorMask, cell, shown;
  };
  const Case cases[] = {
      {0x77FF, 0x7700, 0x1E41, 0x6141},  // colours inverted, intensity and blink cleared
      {0xFFFF, 0x0000, 0x9F41, 0x9F41},  // everything kept: the cursor is invisible
      {0xF0FF, 0x0E00, 0x1741, 0x1E41},  // foreground becomes yellow
      {0x00FF, 0x4F00, 0x0741, 0x4F41},  // both colours replaced, character kept
  };
  // The loop starts and ends a pass with the cursor shown, which keeps the hide counter balanced
  // from case to case.
  call(0x01);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.screenMask << " " << c.cursorMask);
    // Hidden first, so that the next show saves the new cell and not the one of the case before.
    call(0x02);
    setCell(12, 40, c.cell);
    call(0x01);
    // New masks take effect at once on a visible cursor and are applied to the saved cell. In the
    // second case the screen holds 6041h by now, from which masks that keep everything could not
    // give 9F41h.
    call(0x0A, 0, c.screenMask, c.cursorMask);
    EXPECT_EQ(cell(12, 40), c.shown);
    call(0x02);
    EXPECT_EQ(cell(12, 40), c.cell);
    call(0x01);
  }
}

TEST_F(MouseDriverTest, MovingTakesTheCursorAlongAndRestoresTheCellLeft) {
  setCell(0, 0, 0x0741);
  setCell(12, 40, 0x0720);
  setCell(24, 79, 0x0742);
  call(0x01);
  EXPECT_EQ(cell(12, 40), 0x7020);
  moveTo(0, 0);
  EXPECT_EQ(cell(0, 0), 0x7041);
  EXPECT_EQ(cell(12, 40), 0x0720);
  // A move from the host takes the cursor along just as function 04h does: 639 / 8 is column 79
  // and 199 / 8 is row 24.
  machine->queue(HardwareEvent::mouseAt(639, 199));
  call(0x03);
  EXPECT_EQ(cell(0, 0), 0x0741);
  EXPECT_EQ(cell(24, 79), 0x7042);
}

TEST_F(MouseDriverTest, AMoveInsideTheSameCellDoesNotRedraw) {
  setCell(12, 40, 0x0741);
  call(0x01);
  setCell(12, 40, 0x0758);  // the program writes under the visible cursor
  // 327 / 8 is 40 and 103 / 8 is 12. A redraw here would overwrite what the program has just
  // written.
  call(0x04, 0, 327, 103);  // still cell (12, 40)
  EXPECT_EQ(cell(12, 40), 0x0758);
}

TEST_F(MouseDriverTest, WritingUnderTheVisibleCursorLeavesTheDriverAStaleCell) {
  setCell(12, 40, 0x0741);
  call(0x01);
  setCell(12, 40, 0x0758);
  call(0x02);
  EXPECT_EQ(cell(12, 40), 0x0741);  // the driver puts back what it saved
}

TEST_F(MouseDriverTest, CursorIsDrawnOnTheActivePageOfTheAdapterInUse) {
  const uint16_t centre = (12 * 80 + 40) * 2;
  pc::Memory& m = machine->memory();
  // The same cell is filled in both segments, so that a cursor drawn for the wrong adapter would
  // show.
  setTextMode(80, 25, 0x3B4);
  m.write16(0xB000, centre, 0x0741);
  setCell(12, 40, 0x0720);
  call(0x01);
  EXPECT_EQ(m.read16(0xB000, centre), 0x7041);
  EXPECT_EQ(cell(12, 40), 0x0720);

  call(0x02);
  // The page start is a byte offset added to that of the cell: 1000h + 2000 here, while the same
  // cell of the first page must stay as it was.
  setTextMode(80, 25, 0x3D4, 0x1000);
  m.write16(kColour, 0x1000 + centre, 0x0742);
  call(0x01);
  EXPECT_EQ(m.read16(kColour, 0x1000 + centre), 0x7042);
  EXPECT_EQ(cell(12, 40), 0x0720);
}

TEST_F(MouseDriverTest, FortyColumnModesHaveSixteenPixelsPerColumn) {
  setTextMode(40, 25, 0x3D4);
  setCell(0, 39, 0x0741, kColour, 40);
  call(0x01);
  // 624 / 16 is column 39, the last one.
  call(0x04, 0, 624, 0);
  EXPECT_EQ(cell(0, 39, kColour, 40), 0x7041);
}

TEST_F(MouseDriverTest, PressCountsAreConsumedWhenRead) {
  machine->queue(HardwareEvent::mouseAt(16, 8));
  machine->queue(HardwareEvent::mouseButtons(1));
  machine->queue(HardwareEvent::mouseButtons(0));
  machine->queue(HardwareEvent::mouseAt(80, 24));
  machine->queue(HardwareEvent::mouseButtons(1));
  // The value is the whole set of buttons held, so 3 adds the right button to a left one still
  // down and counts no new left press. Left has two presses, the last at (80, 24), and one release
  // at (16, 8).
  machine->queue(HardwareEvent::mouseButtons(3));
  Regs left = call(0x05, 0);
  EXPECT_EQ(left.ax, 3);
  EXPECT_EQ(left.bx, 2);
  EXPECT_EQ(left.cx, 80);
  EXPECT_EQ(left.dx, 24);
  Regs again = call(0x05, 0);
  EXPECT_EQ(again.bx, 0);
  EXPECT_EQ(again.cx, 80);  // the last press's position stays
  Regs right = call(0x05, 1);
  EXPECT_EQ(right.bx, 1);
  Regs middle = call(0x05, 2);
  EXPECT_EQ(middle.bx, 0);
  Regs released = call(0x06, 0);
  EXPECT_EQ(released.bx, 1);
  EXPECT_EQ(released.cx, 16);
  EXPECT_EQ(released.dx, 8);
  EXPECT_EQ(call(0x06, 0).bx, 0);
  // An unknown button gets a count of 0, but AX still tells which buttons are held.
  Regs noSuchButton = call(0x05, 7);
  EXPECT_EQ(noSuchButton.ax, 3);
  EXPECT_EQ(noSuchButton.bx, 0);
}

TEST_F(MouseDriverTest, ResetClearsPressCountsAndMasks) {
  machine->queue(HardwareEvent::mouseButtons(2));
  machine->queue(HardwareEvent::mouseButtons(0));
  // With these masks the cursor would be invisible, so 6141h at the end proves that the reset
  // brought the default masks back.
  call(0x0A, 0, 0xFFFF, 0x0000);
  call(0x00);
  EXPECT_EQ(call(0x05, 1).bx, 0);
  setCell(12, 40, 0x1E41);
  call(0x01);
  EXPECT_EQ(cell(12, 40), 0x6141);
}

TEST_F(MouseDriverTest, SavedStateRestoresPositionCounterMasksAndCounts) {
  Regs size = call(0x15);
  ASSERT_EQ(size.bx, pc::kMouseStateBytes);
  setCell(3, 5, 0x1E41);
  moveTo(3, 5);
  call(0x01);
  call(0x0A, 0, 0xF0FF, 0x0E00);
  machine->queue(HardwareEvent::mouseButtons(1));
  machine->queue(HardwareEvent::mouseButtons(0));
  call(0x16, 0, 0, 0x0010, kBufferSeg);

  // What a pop-up does in between.
  setCell(20, 70, 0x0720);
  // The reset wipes counts and masks, so what is found after the restore must come from the
  // buffer.
  call(0x00);
  moveTo(20, 70);
  call(0x01);
  // The right button is still held when the state is restored; the 0 expected in BX below is the
  // saved button state.
  machine->queue(HardwareEvent::mouseButtons(2));
  call(0x05, 1);

  call(0x17, 0, 0, 0x0010, kBufferSeg);
  Regs at = call(0x03);
  EXPECT_EQ(at.cx, 40);
  EXPECT_EQ(at.dx, 24);
  EXPECT_EQ(at.bx, 0);
  EXPECT_EQ(cell(20, 70), 0x0720);  // the pop-up's cursor is gone
  EXPECT_EQ(cell(3, 5), (0x1E41 & 0xF0FF) ^ 0x0E00);
  EXPECT_EQ(call(0x05, 0).bx, 1);
  EXPECT_EQ(call(0x06, 0).bx, 1);
  EXPECT_TRUE(machine->mouse()->cursorVisible());
  call(0x02);
  EXPECT_EQ(cell(3, 5), 0x1E41);
}

TEST_F(MouseDriverTest, RestoringGarbageKeepsThePointerOnTheScreen) {
  machine->memory().fill(kBufferSeg, 0, pc::kMouseStateBytes, 0xFF);
  call(0x17, 0, 0, 0, kBufferSeg);
  Regs r = call(0x03);
  EXPECT_LT(r.cx, 640);
  EXPECT_LT(r.dx, 200);
  // Of the buttons read as FFFFh the low three bits are kept.
  EXPECT_EQ(r.bx, 7);
  call(0x01);
  call(0x02);
  // One show and one hide must end hidden, so a restored counter may not stand above 0.
  EXPECT_FALSE(machine->mouse()->cursorVisible());
}

}  // namespace
