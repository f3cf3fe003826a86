// Printing on page 0 and editing a field in place, driven by typed keys.
#include "tests/screen/kit_machine.hpp"

namespace {

using screen_test::KitMachine;

TEST(PrintAt, WritesEveryCellInTheAttributeOnPageZeroRunningOn) {
  KitMachine pc;
  pc.video(0x0501);  // page 1 displayed: PrintAt still writes page 0
  // Columns 79 and 80 take "ab", then the text runs on at row 4, column 1. Here 255 is written as
  // attribute FFh; it doesn't mean "keep the attribute" as it does for DrawBox.
  pc.kit.PrintAt("abcd", 3, 79, 255);
  EXPECT_EQ(pc.cell(3, 79), 0xFF61);
  EXPECT_EQ(pc.cell(3, 80), 0xFF62);
  EXPECT_EQ(pc.cell(4, 1), 0xFF63);
  EXPECT_EQ(pc.cell(4, 2), 0xFF64);
}

TEST(PrintAt, CountsEightyColumnsWhateverTheMode) {
  KitMachine pc;
  pc.video(0x0001);
  pc.kit.PrintAt("x", 2, 1, 0x07);
  // Mode 1 has 40 columns, so its second row begins at byte 80. PrintAt still counts 80 cells of
  // two bytes per row and lands at byte 160.
  EXPECT_EQ(pc.memory().read16(0xB800, 160), 0x0778);
}

TEST(PrintAt, WritesTheMonochromeSegmentOnAMonochromeDisplay) {
  KitMachine pc(pc::MachineConfig{pc::Display::Hercules});
  pc.kit.PrintAt("m", 1, 1, 0x70);
  EXPECT_EQ(pc.cell(1, 1, 0xB000), 0x706D);
}

// The result must have the length of the initial text, because editing overwrites and never grows
// or shortens the field.
struct EditCase {
  const char* name;
  const char* initial;
  const char* script;
  const char* result;
  int cursorOffset;  // the edit position when Enter or Esc came
};

class EditFieldKeys : public testing::TestWithParam<EditCase> {};

// The field stands at row 10, column 41, with a hidden cursor on entry.
TEST_P(EditFieldKeys, OverwriteInPlace) {
  KitMachine pc;
  pc.kit.MoveCursor(10, 41);
  // Bit 5 of the start line (20h in the high byte) hides the cursor. The shape expected at the end
  // is 0607h, the same lines with that bit cleared.
  pc.kit.SetCursorShape(0x2607);
  std::string field = GetParam().initial;
  pc.type(GetParam().script);
  pc.kit.EditField(field, 0x70);
  EXPECT_EQ(field, GetParam().result);
  EXPECT_EQ(field.size(), std::string(GetParam().initial).size());
  for (size_t i = 0; i < field.size(); ++i)
    EXPECT_EQ(pc.cell(10, 41 + static_cast<int>(i)), 0x7000 | static_cast<uint8_t>(field[i])) << i;
  // The cell just past the field must still be the blank from start-up, which catches a write one
  // position too far.
  EXPECT_EQ(pc.cell(10, 41 + static_cast<int>(field.size())), 0x0720);
  screen::CursorState cursor = pc.kit.GetCursor();
  EXPECT_EQ(screen::cursorRow(cursor), 10);
  EXPECT_EQ(screen::cursorColumn(cursor), 41 + GetParam().cursorOffset);
  EXPECT_EQ(screen::cursorShape(cursor), 0x0607);
}

// In the Backspace case A, B and D fill positions 0 to 2 and the edit position becomes 3. Two
// Backspaces bring it to 1, X replaces B and it ends at 2. In the three-character case C, D and E
// all land on position 2, since the position stops at the last character.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditFieldKeys,
    testing::Values(EditCase{"TypingOverwrites", "....", "\"ab\" Enter", "ab..", 2},
                    EditCase{"BackspaceMovesLeftWithoutErasing", "     ", "A B D Bksp Bksp X Enter", "AXD  ", 2},
                    EditCase{"LastPositionKeepsBeingOverwritten", "   ", "\"ABCDE\" Enter", "ABE", 2},
                    EditCase{"EscKeepsWhatWasTyped", "    ", "\"xy\" Esc", "xy  ", 2},
                    EditCase{"OneCharacterField", "-", "\"abc\" Enter", "c", 0},
                    EditCase{"RightStopsAtTheLastPosition", "ab", "Right Right Right X Enter", "aX", 1},
                    EditCase{"LeftAndBackspaceStopAtTheFirst", "ab", "Left Bksp Q Enter", "Qb", 1},
                    EditCase{"RightThenType", ".....", "Right Right Z Enter", "..Z..", 3},
                    EditCase{"OtherExtendedKeysDoNothing", "ab", "F1 Up PgDn Q Enter", "Qb", 1},
                    EditCase{"AnyCharacterCode", "..", "Tab Enter", "\t.", 1},
                    EditCase{"EnterAtOnceKeepsTheField", "keep", "Enter", "keep", 0}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(EditField, AnEmptyFieldReturnsWithoutReadingAKey) {
  KitMachine pc;
  std::string field;
  pc.kit.EditField(field, 0x70);
  // Interrupt 16h is the BIOS keyboard service. No call at all means the empty field can't block
  // waiting for Enter.
  EXPECT_EQ(pc.machine->interruptsRaised(0x16), 0u);
  EXPECT_EQ(field, "");
}

}  // namespace
