// The mouse operations in text rows and columns, the text cursor masks, and
// every operation inert while no driver was found.
#include <algorithm>
#include <vector>

#include "pc/mouse/mouse.hpp"
#include "tests/screen/kit_machine.hpp"

namespace {

using pc::HardwareEvent;
using screen_test::KitMachine;

// The fields start at -1, which no expected answer uses, so an output left unset shows up.
struct MousePosition {
  int column = -1, row = -1, buttons = -1;
};

// The position goes in as pixels from 0 and comes back as text cells from 1.
MousePosition mouseAt(KitMachine& pc, int x, int y) {
  pc.kit.MouseSetPosition(x, y);
  MousePosition p;
  pc.kit.MouseState(p.column, p.row, p.buttons);
  return p;
}

TEST(Mouse, InitFindsTheDriver) {
  KitMachine pc;
  EXPECT_EQ(pc.kit.mouseSetup().present, 0);
  // MouseInit answers -1 for a driver found and 0 for none, as the inert cases below show.
  EXPECT_EQ(pc.kit.MouseInit(), -1);
  EXPECT_NE(pc.kit.mouseSetup().present, 0);
}

TEST(Mouse, EightyColumnsAndTwentyFiveRowsAreEightPixelsEach) {
  KitMachine pc;
  pc.kit.MouseInit();
  MousePosition origin = mouseAt(pc, 0, 0);
  EXPECT_EQ(origin.column, 1);
  EXPECT_EQ(origin.row, 1);
  EXPECT_EQ(origin.buttons, 0);
  // 632 / 8 + 1 is column 80 and 192 / 8 + 1 is row 25.
  MousePosition corner = mouseAt(pc, 632, 192);
  EXPECT_EQ(corner.column, 80);
  EXPECT_EQ(corner.row, 25);
  EXPECT_EQ(pc.kit.mouseSetup().columnDivisor, 8);
  EXPECT_EQ(pc.kit.mouseSetup().rowDivisor, 8);
}

TEST(Mouse, FortyColumnsAreSixteenPixelsEach) {
  KitMachine pc;
  pc.video(0x0001);
  pc.kit.MouseInit();
  // 624 / 16 + 1 is column 40. Pixel 15 still belongs to column 1, since 15 / 16 is 0.
  EXPECT_EQ(mouseAt(pc, 624, 0).column, 40);
  EXPECT_EQ(mouseAt(pc, 15, 0).column, 1);
  EXPECT_EQ(pc.kit.mouseSetup().columnDivisor, 16);
}

// The divisors follow a mode change at once.
TEST(Mouse, TheColumnDivisorIsReadOnEveryCall) {
  KitMachine pc;
  pc.kit.MouseInit();
  mouseAt(pc, 0, 0);
  EXPECT_EQ(pc.kit.mouseSetup().columnDivisor, 8);
  pc.video(0x0001);
  // MouseInit isn't repeated after the mode change, so the new divisor has to come from the
  // position and state calls.
  mouseAt(pc, 0, 0);
  EXPECT_EQ(pc.kit.mouseSetup().columnDivisor, 16);
}

struct RowCase {
  const char* name;
  pc::Display display;
  uint8_t dosMajor;
  bool fiftyRows;  // the 8 x 8 font loaded
  int rowDivisor;
};

class RowDivisor : public testing::TestWithParam<RowCase> {};

// A row is 7 pixels high in just one combination of the table: a colour VGA with fifty rows under
// DOS 10 or 20. Each other case changes one of these conditions and must give 8.
TEST_P(RowDivisor, DependsOnTheAdapterTheRowsAndTheDosVersion) {
  pc::MachineConfig config;
  config.display = GetParam().display;
  config.dosMajor = GetParam().dosMajor;
  KitMachine pc(config);
  // Function 1112h loads the 8 x 8 font, which gives 50 rows on a VGA and 43 on an EGA. It comes
  // before MouseInit, so the driver starts in the final row count.
  if (GetParam().fiftyRows) pc.video(0x1112, 0x0000);
  pc.kit.MouseInit();
  // This is the first pixel line of row 4. With a divisor of 7, y is 21, and dividing by 8 instead
  // would give row 3. With 8, y is 24, and dividing by 7 would still give row 4, so the stored
  // divisor is checked as well.
  MousePosition p = mouseAt(pc, 0, 3 * GetParam().rowDivisor);
  EXPECT_EQ(pc.kit.mouseSetup().rowDivisor, GetParam().rowDivisor);
  EXPECT_EQ(p.row, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowDivisor,
    testing::Values(RowCase{"VgaFiftyRowsDos5", pc::Display::VgaColour, 5, true, 8},
                    RowCase{"VgaFiftyRowsDos10", pc::Display::VgaColour, 10, true, 7},
                    RowCase{"VgaFiftyRowsDos20", pc::Display::VgaColour, 20, true, 7},
                    RowCase{"VgaTwentyFiveRowsDos10", pc::Display::VgaColour, 10, false, 8},
                    RowCase{"EgaFortyThreeRowsDos10", pc::Display::EgaEnhanced, 10, true, 8},
                    RowCase{"MonochromeVgaFiftyRowsDos10", pc::Display::VgaMonochrome, 10, true, 8},
                    RowCase{"CgaDos10", pc::Display::Cga, 10, false, 8}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST(Mouse, StateReportsTheButtonsHeld) {
  KitMachine pc;
  pc.kit.MouseInit();
  // 5 is bit 0 (left) plus bit 2 (middle).
  pc.machine->queue(HardwareEvent::mouseButtons(5));
  MousePosition p = mouseAt(pc, 8, 8);
  EXPECT_EQ(p.buttons, screen::kLeftDown | screen::kMiddleDown);
  EXPECT_EQ(p.column, 2);
}

TEST(Mouse, PressesAreCountedPerButtonAndConsumedByTheQuery) {
  KitMachine pc;
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(80, 40);
  // Left down, up, down, up, then right down: two left presses and one right press, with the right
  // button still held at the end.
  for (uint8_t bits : {1, 0, 1, 0, 2})
    pc.machine->queue(HardwareEvent::mouseButtons(bits));
  int status = -1, count = -1, x = -1, y = -1;
  pc.kit.MousePresses(screen::kLeftButton, status, count, x, y);
  EXPECT_EQ(status, screen::kRightDown);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 40);
  // The query above reset the left button's count, so the same question now gives 0.
  pc.kit.MousePresses(screen::kLeftButton, status, count, x, y);
  EXPECT_EQ(count, 0);
  // The right button's press is still there after two queries about the left one, so each button's
  // count is cleared separately.
  pc.kit.MousePresses(screen::kRightButton, status, count, x, y);
  EXPECT_EQ(count, 1);
  pc.kit.MousePresses(screen::kMiddleButton, status, count, x, y);
  EXPECT_EQ(count, 0);
}

// For either colour, -1 keeps what the cell has, -2 inverts it, and a value from 0 up sets it.
struct MaskCase {
  const char* name;
  int foreground;
  int background;
  uint8_t attribute;  // what the cell under the mouse shows for attribute 9Eh
};

class TextCursorMasks : public testing::TestWithParam<MaskCase> {};

// The cell at the top left holds 'A' blinking yellow on blue (9Eh).
TEST_P(TextCursorMasks, ShowTheCellUnderTheMouseAsTheArgumentsSay) {
  KitMachine pc;
  pc.setCell(1, 1, 0x9E41);
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(0, 0);
  pc.kit.MouseTextCursor(GetParam().foreground, GetParam().background);
  pc.kit.MouseShow();
  EXPECT_EQ(pc.cell(1, 1), GetParam().attribute << 8 | 0x41);
  pc.kit.MouseHide();
  // Hiding must bring back the original cell, whatever the masks made of it.
  EXPECT_EQ(pc.cell(1, 1), 0x9E41);
}

// 9Eh is blink with background 1 and foreground 14. Inverting both halves gives 61h; inverting the
// foreground alone turns E into 1 and gives 91h. A given background replaces the whole upper half,
// blink included, and just its low three bits count: 12 becomes 4, so 15 on 12 shows as 4Fh.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCursorMasks,
    testing::Values(MaskCase{"KeptKeptIsInvisible", -1, -1, 0x9E},
                    MaskCase{"InvertedInverted", -2, -2, 0x61},
                    MaskCase{"ColoursGiven", 4, 2, 0x24},
                    MaskCase{"ForegroundKeptBackgroundGiven", -1, 5, 0x5E},
                    MaskCase{"BackgroundAboveSevenLosesBlink", 15, 12, 0x4F},
                    MaskCase{"ForegroundGivenBackgroundKept", 3, -1, 0x93},
                    MaskCase{"ForegroundInvertedBackgroundKept", -2, -1, 0x91}),
    [](const testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// The video operations that hide the mouse do their work on the screen as
// it is without the mouse cursor, and show the cursor again afterwards.
TEST(Mouse, SaveRectSeesTheScreenWithoutTheMouseCursor) {
  KitMachine pc;
  pc.setCell(1, 1, 0x1E41);
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(0, 0);
  // Inverting both colours makes the cell under the mouse differ from its real content. Without
  // that difference SaveRect could pass without hiding the cursor.
  pc.kit.MouseTextCursor(-2, -2);
  pc.kit.MouseShow();
  ASSERT_NE(pc.cell(1, 1), 0x1E41);
  screen::RectBuffer saved(2);
  pc.kit.SaveRect(1, 1, 1, 2, saved);
  EXPECT_EQ(saved[0], 0x1E41);
  EXPECT_TRUE(pc.machine->mouse()->cursorVisible());
  // The cursor has to be drawn again, not merely counted as visible.
  EXPECT_NE(pc.cell(1, 1), 0x1E41);
}

// The driver puts back the cell it saved when the cursor is hidden. An operation that wrote under
// a visible cursor would lose its text at the next hide, so the cells are compared after
// MouseHide.
TEST(Mouse, WritesUnderTheMouseCursorStay) {
  KitMachine pc;
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(0, 0);
  pc.kit.MouseShow();
  pc.kit.MoveCursor(1, 1);
  pc.kit.PrintAttr("Z", 0x1E);
  pc.kit.PaintRect(1, 2, 1, 2, 0x4F);
  screen::RectBuffer restored = {0x7041};
  pc.kit.RestoreRect(1, 3, 1, 3, restored);
  pc.kit.MouseHide();
  EXPECT_EQ(pc.cell(1, 1), 0x1E5A);
  EXPECT_EQ(pc.cell(1, 2) >> 8, 0x4F);
  EXPECT_EQ(pc.cell(1, 3), 0x7041);
}

// The driver counts hides against shows. SaveRect's own hide and show must cancel out: the cursor
// stays hidden after it, and one MouseShow is enough to bring it back. An unbalanced pair would
// fail one of the two checks.
TEST(Mouse, HideAndShowNestWithTheDriversCounter) {
  KitMachine pc;
  pc.kit.MouseInit();
  pc.kit.MouseShow();
  pc.kit.MouseHide();
  screen::RectBuffer saved(1);
  pc.kit.SaveRect(1, 1, 1, 1, saved);
  EXPECT_FALSE(pc.machine->mouse()->cursorVisible());
  pc.kit.MouseShow();
  EXPECT_TRUE(pc.machine->mouse()->cursorVisible());
}

// Functions 15h, 16h and 17h with the buffer in the program's data segment.
TEST(Mouse, CallReachesBuffersInTheDataSegment) {
  KitMachine pc;
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(100, 50);
  // Function 15h returns in BX how many bytes the driver needs to save its state.
  uint16_t ax = 0x15, bx = 0, cx = 0, dx = 0;
  pc.kit.MouseCall(ax, bx, cx, dx);
  ASSERT_GT(bx, 0);
  uint16_t size = bx;
  // The buffer is filled with a marker, so the count below can tell whether the driver wrote at
  // this segment and offset.
  pc.memory().fill(screen_test::kDataSegment, 0x200, size, 0xAA);
  // DX carries just the offset; MouseCall has no segment argument, so the kit must supply the data
  // segment it was constructed with.
  ax = 0x16, bx = 0, cx = 0, dx = 0x200;
  pc.kit.MouseCall(ax, bx, cx, dx);
  std::vector<uint8_t> state(size);
  pc.memory().read(screen_test::kDataSegment, 0x200, state);
  EXPECT_NE(std::count(state.begin(), state.end(), 0xAA), size);
  // The mouse is moved away first, so finding it at 100, 50 again proves the state was restored
  // from the buffer.
  pc.kit.MouseSetPosition(300, 150);
  ax = 0x17, bx = 0, cx = 0, dx = 0x200;
  pc.kit.MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(pc.machine->mouse()->x(), 100);
  EXPECT_EQ(pc.machine->mouse()->y(), 50);
}

TEST(Mouse, CallReturnsTheRegistersTheDriverLeft) {
  KitMachine pc;
  pc.kit.MouseInit();
  pc.kit.MouseSetPosition(24, 16);
  // The markers in BX, CX and DX must all be replaced: function 3 returns the buttons and the
  // position in pixels, not in cells.
  uint16_t ax = 3, bx = 0x1234, cx = 0x1234, dx = 0x1234;
  pc.kit.MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(cx, 24);
  EXPECT_EQ(dx, 16);
}

// Both cases must behave alike: what counts is a successful MouseInit in this program, not whether
// a driver is loaded.
struct InertCase {
  const char* name;
  bool driverInstalled;  // a driver is there, but the program never called MouseInit
};

class InertMouse : public testing::TestWithParam<InertCase> {};

TEST_P(InertMouse, EveryOperationDoesNothingAndReportsZeros) {
  pc::MachineConfig config;
  config.mouse = GetParam().driverInstalled;
  KitMachine pc(config);
  pc.setCell(1, 1, 0x1E41);
  if (!GetParam().driverInstalled) {
    // The offset word of vector 33h is zero, which confirms the machine really has no driver.
    ASSERT_EQ(pc.memory().read16(0, 0x33 * 4), 0);
    EXPECT_EQ(pc.kit.MouseInit(), 0);
    EXPECT_EQ(pc.kit.mouseSetup().present, 0);
  }
  pc.kit.MouseShow();
  pc.kit.MouseHide();
  pc.kit.MouseTextCursor(-2, -2);
  pc.kit.MouseSetPosition(8, 8);
  // A held button would show as 1 in the states read below if a call got through to an installed
  // driver.
  pc.machine->queue(HardwareEvent::mouseButtons(1));
  int column = -1, row = -1, buttons = -1;
  pc.kit.MouseState(column, row, buttons);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(buttons, 0);
  int status = -1, count = -1, x = -1, y = -1;
  pc.kit.MousePresses(screen::kLeftButton, status, count, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  uint16_t ax = 3, bx = 7, cx = 7, dx = 7;
  pc.kit.MouseCall(ax, bx, cx, dx);
  // The OR is zero only if each of the four registers is, so AX loses its function number too.
  EXPECT_EQ(ax | bx | cx | dx, 0);
  screen::RectBuffer saved(1);
  pc.kit.SaveRect(1, 1, 1, 1, saved);
  // SaveRect hides the mouse when it is in use, so it is included in this count: even that must
  // not raise interrupt 33h here.
  EXPECT_EQ(pc.machine->interruptsRaised(0x33), 0u);
  EXPECT_EQ(pc.cell(1, 1), 0x1E41);
  EXPECT_EQ(pc.kit.mouseSetup().columnDivisor, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InertMouse,
                         testing::Values(InertCase{"NoDriver", false}, InertCase{"NotInitialised", true}),
                         [](const testing::TestParamInfo<InertCase>& info) { return info.param.name; });

}  // namespace
