// Key reads through the BIOS and through DOS standard input.
#include "pc/bios/data_area.hpp"
#include "tests/screen/kit_machine.hpp"

namespace {

using screen_test::KitMachine;

// A positive code is a character and a negative one is minus the scan code of a key without a
// character.
struct KeyCase {
  const char* name;
  const char* script;
  screen::KeyCode bios;     // ReadKey
  screen::KeyCode console;  // ReadConsoleKey
};

// The two reads differ for the lower-case letter alone: 97 against 65. Scan codes 104 and 115 are
// also the character codes of 'h' and 's', so folding that ignored the extended-key mark would
// turn them into 72 and 83.
const KeyCase kKeys[] = {
    {"LowerCaseLetter", "a", 97, 65},
    {"UpperCaseLetter", "Z", 90, 90},
    {"Digit", "7", 55, 55},
    {"Enter", "Enter", 13, 13},
    {"Esc", "Esc", 27, 27},
    {"Tab", "Tab", 9, 9},
    {"Backspace", "Bksp", 8, 8},
    {"ShiftTab", "S-Tab", -15, -15},
    {"F1", "F1", -59, -59},
    {"Up", "Up", -72, -72},
    {"PgDn", "PgDn", -81, -81},
    {"AltX", "A-x", -45, -45},
    {"AltF1NotFolded", "A-F1", -104, -104},
    {"CtrlLeftNotFolded", "C-Left", -115, -115},
};

class Keys : public testing::TestWithParam<KeyCase> {};

// Script steps arrive as the program polls, so a read may give 0 before the key is there. The loop
// doesn't end if the script holds no key that gives a nonzero code.
screen::KeyCode waitForKey(KitMachine& pc, bool console) {
  for (;;) {
    screen::KeyCode key = console ? pc.kit.ReadConsoleKey() : pc.kit.ReadKey();
    if (key != 0) return key;
  }
}

TEST_P(Keys, ReadKeyGivesTheCharacterOrMinusTheScanCode) {
  KitMachine pc;
  pc.type(GetParam().script);
  EXPECT_EQ(waitForKey(pc, false), GetParam().bios);
}

TEST_P(Keys, ReadConsoleKeyFoldsOrdinaryLettersOnly) {
  KitMachine pc;
  pc.type(GetParam().script);
  EXPECT_EQ(waitForKey(pc, true), GetParam().console);
}

INSTANTIATE_TEST_SUITE_P(Cases, Keys, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(Keyboard, NoKeyWaitingGivesZeroAtOnce) {
  KitMachine pc;
  EXPECT_EQ(pc.kit.ReadKey(), 0);
  EXPECT_EQ(pc.kit.ReadConsoleKey(), 0);
  // Function 00h waits for a key, so ReadKey must find the buffer empty without calling it.
  EXPECT_EQ(pc.machine->bios().calls(0x16, 0x00), 0u);
}

TEST(Keyboard, ReadKeyTakesACtrlBreakEntryAndGivesZero) {
  KitMachine pc;
  pc::Memory& m = pc.memory();
  uint16_t tail = pc::bda::read16(m, pc::bda::kBufferTail);
  // The entry is planted straight into the BIOS ring buffer, and the tail is moved only after the
  // word is in place.
  pc::bda::write16(m, tail, 0x0000);  // Ctrl-Break: character and scan code 0
  uint16_t next = static_cast<uint16_t>(tail + 2);
  // The tail wraps to the start of the ring when it reaches the end.
  if (next == pc::bda::read16(m, pc::bda::kBufferEnd)) next = pc::bda::read16(m, pc::bda::kBufferStart);
  pc::bda::write16(m, pc::bda::kBufferTail, next);
  EXPECT_EQ(pc.kit.ReadKey(), 0);
  // Head equal to tail means an empty buffer. The result 0 looks like "no key", so this is what
  // shows the entry was taken.
  EXPECT_EQ(pc::bda::read16(m, pc::bda::kBufferHead), pc::bda::read16(m, pc::bda::kBufferTail));
}

TEST(Keyboard, KeysComeInTheOrderTyped) {
  KitMachine pc;
  pc.type("\"bA\" Right");
  EXPECT_EQ(waitForKey(pc, false), 'b');
  EXPECT_EQ(waitForKey(pc, false), 'A');
  EXPECT_EQ(waitForKey(pc, false), -77);
}

}  // namespace
