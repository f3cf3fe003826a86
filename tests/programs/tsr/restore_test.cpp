// After Esc the interrupted program finds its screen, its cursor and its
// mouse exactly as it left them.
#include <array>
#include <tuple>
#include <utility>

#include "pc/mouse/mouse.hpp"
#include "tests/programs/tsr/tsr_fixture.hpp"

namespace tsr_test {
namespace {

constexpr uint16_t kStateAt = 0x0000;
constexpr uint16_t kStateSeg = 0x9000;  // free memory the test reads the driver state into

pc::Regs Mouse(pc::Machine& m, uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.es = kStateSeg;
  m.interrupt(0x33, r);
  return r;
}

std::array<uint8_t, pc::kMouseStateBytes> MouseState(pc::Machine& m) {
  Mouse(m, 0x16, 0, 0, kStateAt);
  std::array<uint8_t, pc::kMouseStateBytes> bytes{};
  m.memory().read(kStateSeg, kStateAt, bytes);
  return bytes;
}

// A foreground screen of varied characters and attributes, an odd cursor.
class RestoreTest : public TsrTest {
 protected:
  RestoreTest() {
    WriteProgram("DEMOHLP.EXE", DemoBook());
    RunViewer();
    beforeWaiting = [this](pc::Machine& m) {
      for (uint16_t cell = 0; cell < 2000; ++cell)
        m.memory().write16(0xB800, static_cast<uint16_t>(cell * 2),
                           static_cast<uint16_t>((cell * 37 % 255 + 1) << 8 | (cell * 13 % 94 + 33)));
      pc::Regs shape;
      shape.ax = 0x0100;
      shape.cx = 0x0307;
      m.interrupt(0x10, shape);
      if (mouseShown) {
        Mouse(m, 0x0A, 0, 0x77FF, 0x7700);  // cursor: the colours inverted
        Mouse(m, 0x04, 0, static_cast<uint16_t>((mouseColumn - 1) * 8), static_cast<uint16_t>((mouseRow - 1) * 8));
        Mouse(m, 0x01);
      }
      screenBefore = pc::displayedScreen(m);
      mouseBefore = MouseState(m);
    };
  }

  void ExpectAsBefore() {
    pc::TextScreen after = pc::displayedScreen(*machine);
    EXPECT_EQ(after.cells, screenBefore.cells);
    EXPECT_EQ(after.cursorRow, screenBefore.cursorRow);
    EXPECT_EQ(after.cursorColumn, screenBefore.cursorColumn);
    EXPECT_EQ(after.cursorShape, screenBefore.cursorShape);
    EXPECT_EQ(MouseState(*machine), mouseBefore);
  }

  bool mouseShown = false;
  int mouseRow = 13;
  int mouseColumn = 26;
  pc::TextScreen screenBefore;
  std::array<uint8_t, pc::kMouseStateBytes> mouseBefore{};
};

TEST_F(RestoreTest, ScreenCursorAndMouseAreAsBeforeAfterEsc) {
  RunForegroundUntilScriptEnds({}, 18, 61, "C-S-F1 Tab Esc");
  ExpectAsBefore();
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(RestoreTest, AfterFollowingLinksAndPagingBackToo) {
  RunForegroundUntilScriptEnds({}, 18, 61, "C-S-F1 Enter Enter PgUp Esc");
  ExpectAsBefore();
}

TEST_F(RestoreTest, WithTheMouseCursorShownAndSetByTheProgram) {
  mouseShown = true;
  RunForegroundUntilScriptEnds({}, 3, 3, "C-S-F1 move:10,10 Esc");
  ExpectAsBefore();
  EXPECT_TRUE(machine->mouse()->cursorVisible());
}

// The cell under the program's mouse cursor comes back as it was when the
// cursor moves on, also where the pop-up's window covered it.
class MouseCellTest : public RestoreTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MouseCellTest, MouseCursorMovedAfterThePopUpLeavesTheProgramsCell) {
  mouseShown = true;
  std::tie(mouseRow, mouseColumn) = GetParam();
  RunForegroundUntilScriptEnds({}, 3, 3, "C-S-F1 Esc move:1,1");
  uint16_t cell = static_cast<uint16_t>((mouseRow - 1) * 80 + mouseColumn - 1);
  EXPECT_EQ(machine->memory().read16(0xB800, static_cast<uint16_t>(cell * 2)),
            static_cast<uint16_t>((cell * 37 % 255 + 1) << 8 | (cell * 13 % 94 + 33)));
}

INSTANTIATE_TEST_SUITE_P(OutsideAndInsideTheWindow, MouseCellTest,
                         ::testing::Values(std::pair{13, 26}, std::pair{6, 15}, std::pair{7, 13}));

}  // namespace
}  // namespace tsr_test
