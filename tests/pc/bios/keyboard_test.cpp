// Keys from the keyboard controller (INT 09h) to the programs (INT 16h):
// the words stored for each key and shift state, and the shift flags.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "bios_machine.hpp"

namespace {

using biostest::call;
using biostest::data8;
using pc::HardwareEvent;

// Each test gets its own machine, so shift states and waiting keys never carry over. Codes are
// make codes, and the same code with bit 7 set is the break: 1Eh presses a key and 9Eh releases
// it.
class Keyboard : public ::testing::Test {
 protected:
  // All codes are queued before any is delivered, so one call can hold a whole chord. Shift states
  // persist between calls until their break code is sent.
  void press(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) m->queue(HardwareEvent::scan(c));
    m->deliverPending();
  }
  // What INT 16h function 01h/11h reports; nullopt when no key waits.
  std::optional<uint16_t> ready(uint8_t function = 0x11) {
    // The function number belongs in AH, hence the shift by 8. The zero flag, not AX, tells
    // whether a key waits, because 0000h is itself a word that can be stored.
    pc::Regs r = call(*m, 0x16, static_cast<uint16_t>(function << 8));
    if (r.zero) return std::nullopt;
    return r.ax;
  }
  uint16_t read(uint8_t function = 0x10) { return call(*m, 0x16, static_cast<uint16_t>(function << 8)).ax; }
  uint8_t shiftFlags() { return data8(*m, 0x17); }

  std::unique_ptr<pc::Machine> m = biostest::biosMachine();
};

// The high byte of a word is normally the scan code and the low byte the character: 1E61h is scan
// code 1Eh with 'a'. Keys without a character have a low byte of 0.
struct KeyCase {
  const char* name;
  std::vector<uint8_t> codes;
  uint16_t word;  // what INT 16h 10h returns
};

class KeyWords : public Keyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyWords, StoreTheScanCodeAndCharacterOfAPcKeyboard) {
  for (uint8_t c : GetParam().codes) m->queue(HardwareEvent::scan(c));
  m->deliverPending();
  // This has to stop the test on failure, because read() waits for a key when the buffer is empty.
  ASSERT_TRUE(ready().has_value());
  EXPECT_EQ(read(), GetParam().word);
  // Shows that the whole sequence stored exactly one word: break codes and shift keys add none.
  EXPECT_FALSE(ready().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWords,
    ::testing::Values(
        KeyCase{"a", {0x1E, 0x9E}, 0x1E61}, KeyCase{"LeftShiftA", {0x2A, 0x1E, 0x9E, 0xAA}, 0x1E41},
        KeyCase{"RightShiftZ", {0x36, 0x2C, 0xAC, 0xB6}, 0x2C5A}, KeyCase{"CtrlA", {0x1D, 0x1E, 0x9E, 0x9D}, 0x1E01},
        KeyCase{"AltA", {0x38, 0x1E, 0x9E, 0xB8}, 0x1E00}, KeyCase{"CapsA", {0x3A, 0xBA, 0x1E, 0x9E}, 0x1E41},
        KeyCase{"CapsShiftA", {0x3A, 0xBA, 0x2A, 0x1E}, 0x1E61}, KeyCase{"CapsLeavesDigits", {0x3A, 0xBA, 0x02}, 0x0231},
        KeyCase{"ShiftOne", {0x2A, 0x02}, 0x0221}, KeyCase{"ShiftTwo", {0x36, 0x03}, 0x0340},
        KeyCase{"CtrlTwo", {0x1D, 0x03}, 0x0300}, KeyCase{"AltOne", {0x38, 0x02}, 0x7800},
        KeyCase{"Slash", {0x35}, 0x352F}, KeyCase{"ShiftSlash", {0x2A, 0x35}, 0x353F},
        KeyCase{"Enter", {0x1C}, 0x1C0D}, KeyCase{"CtrlEnter", {0x1D, 0x1C}, 0x1C0A},
        KeyCase{"Esc", {0x01}, 0x011B}, KeyCase{"Backspace", {0x0E}, 0x0E08}, KeyCase{"Space", {0x39}, 0x3920},
        KeyCase{"Tab", {0x0F}, 0x0F09}, KeyCase{"ShiftTab", {0x2A, 0x0F}, 0x0F00},
        KeyCase{"F1", {0x3B}, 0x3B00}, KeyCase{"ShiftF1", {0x2A, 0x3B}, 0x5400}, KeyCase{"CtrlF1", {0x1D, 0x3B}, 0x5E00},
        KeyCase{"AltF1", {0x38, 0x3B}, 0x6800}, KeyCase{"F10", {0x44}, 0x4400}, KeyCase{"ShiftF10", {0x2A, 0x44}, 0x5D00},
        KeyCase{"CtrlF10", {0x1D, 0x44}, 0x6700}, KeyCase{"AltF10", {0x38, 0x44}, 0x7100},
        KeyCase{"F11", {0x57}, 0x8500}, KeyCase{"F12", {0x58}, 0x8600}, KeyCase{"ShiftF11", {0x2A, 0x57}, 0x8700},
        KeyCase{"CtrlF12", {0x1D, 0x58}, 0x8A00}, KeyCase{"AltF12", {0x38, 0x58}, 0x8C00},
        KeyCase{"Home", {0x47}, 0x4700}, KeyCase{"Up", {0x48}, 0x4800}, KeyCase{"PgUp", {0x49}, 0x4900},
        KeyCase{"Left", {0x4B}, 0x4B00}, KeyCase{"Right", {0x4D}, 0x4D00}, KeyCase{"End", {0x4F}, 0x4F00},
        KeyCase{"Down", {0x50}, 0x5000}, KeyCase{"PgDn", {0x51}, 0x5100}, KeyCase{"Ins", {0x52}, 0x5200},
        KeyCase{"Del", {0x53}, 0x5300}, KeyCase{"CtrlLeft", {0x1D, 0x4B}, 0x7300},
        KeyCase{"CtrlRight", {0x1D, 0x4D}, 0x7400}, KeyCase{"CtrlHome", {0x1D, 0x47}, 0x7700},
        KeyCase{"CtrlEnd", {0x1D, 0x4F}, 0x7500}, KeyCase{"CtrlPgUp", {0x1D, 0x49}, 0x8400},
        KeyCase{"CtrlPgDn", {0x1D, 0x51}, 0x7600}, KeyCase{"NumLockUpIsEight", {0x45, 0xC5, 0x48}, 0x4838},
        KeyCase{"NumLockShiftUpIsUp", {0x45, 0xC5, 0x2A, 0x48}, 0x4800}, KeyCase{"ShiftUpIsEight", {0x2A, 0x48}, 0x4838},
        KeyCase{"KeypadStar", {0x37}, 0x372A}, KeyCase{"CtrlPrtSc", {0x1D, 0x37}, 0x7200},
        KeyCase{"AltKeypadCode", {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8}, 0x0041},
        KeyCase{"AltEscExtended", {0x38, 0x01}, 0x0100},
        // The grey keys come after the prefix E0h: the key itself whatever
        // Num Lock and Shift say, with E0h as its character.
        KeyCase{"GreyUp", {0xE0, 0x48, 0xE0, 0xC8}, 0x48E0}, KeyCase{"GreyDel", {0xE0, 0x53}, 0x53E0},
        KeyCase{"NumLockGreyUpIsUp", {0x45, 0xC5, 0xE0, 0x48}, 0x48E0},
        KeyCase{"ShiftGreyEndIsEnd", {0x2A, 0xE0, 0x4F}, 0x4FE0},
        KeyCase{"CtrlGreyHome", {0x1D, 0xE0, 0x47}, 0x77E0}, KeyCase{"AltGreyUp", {0x38, 0xE0, 0x48}, 0x9800},
        KeyCase{"AltGreyDel", {0x38, 0xE0, 0x53}, 0xA300},
        KeyCase{"RightCtrlA", {0xE0, 0x1D, 0x1E, 0x9E, 0xE0, 0x9D}, 0x1E01},
        KeyCase{"PrefixBeforeAnotherKeyLeavesIt", {0xE0, 0x1E, 0x9E}, 0x1E61}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Functions 00h and 01h must not hand out the F11 word 8500h or the Alt-Esc word 0100h, although
// both were typed before the a.
TEST_F(Keyboard, StandardReadPassesOverTheKeysOfTheEnhancedKeyboard) {
  press({0x57, 0xD7, 0x38, 0x01, 0x81, 0xB8, 0x1E, 0x9E});  // F11, Alt-Esc, a
  EXPECT_EQ(ready(0x01), 0x1E61);
  EXPECT_EQ(read(0x00), 0x1E61);
  EXPECT_FALSE(ready(0x01).has_value());
}

// The standard functions give the grey keys as the keypad's, with 00h, and
// pass over the Alt forms, which only the enhanced keyboard has.
TEST_F(Keyboard, StandardReadGivesGreyKeysWithCharacterZero) {
  press({0xE0, 0x48, 0xE0, 0xC8, 0x38, 0xE0, 0x48, 0xE0, 0xC8, 0xB8, 0x1D, 0xE0, 0x47, 0xE0, 0xC7, 0x9D});
  EXPECT_EQ(ready(0x01), 0x4800);
  EXPECT_EQ(read(0x00), 0x4800);
  EXPECT_EQ(read(0x00), 0x7700);  // Ctrl-Home; Alt-Up passed over
  EXPECT_FALSE(ready(0x01).has_value());
}

TEST_F(Keyboard, ReportLeavesTheKeyAndReadTakesItInOrder) {
  press({0x1E, 0x9E, 0x30, 0xB0});
  EXPECT_EQ(ready(0x01), 0x1E61);
  EXPECT_EQ(ready(0x01), 0x1E61);
  EXPECT_EQ(read(0x00), 0x1E61);
  EXPECT_EQ(read(0x00), 0x3062);
  EXPECT_FALSE(ready(0x01).has_value());
}

// Each key owns one bit: right Shift 01h, left Shift 02h, Ctrl 04h, Alt 08h. Releasing left Shift
// and Ctrl from 0Fh therefore leaves 09h.
TEST_F(Keyboard, ShiftFlagsFollowMakeAndBreak) {
  press({0x1D, 0x2A});
  EXPECT_EQ(shiftFlags(), 0x06);
  EXPECT_EQ(call(*m, 0x16, 0x0200).al(), 0x06);
  press({0x36, 0x38});
  EXPECT_EQ(shiftFlags(), 0x0F);
  press({0xAA, 0x9D});
  EXPECT_EQ(shiftFlags(), 0x09);
  press({0xB6, 0xB8});
  EXPECT_EQ(shiftFlags(), 0x00);
  EXPECT_FALSE(ready().has_value());
}

TEST_F(Keyboard, LockKeysToggleOnceOnTheirMakeCode) {
  // Three make codes without a break between them count as one press; toggling on each would also
  // end at 40h, but so would only an odd number of repeats.
  press({0x3A, 0x3A, 0x3A, 0xBA});  // Caps Lock held and repeated
  EXPECT_EQ(shiftFlags(), 0x40);
  // Num Lock adds 20h and Scroll Lock 10h to the 40h of Caps Lock, giving 70h.
  press({0x45, 0xC5, 0x46, 0xC6});
  EXPECT_EQ(shiftFlags(), 0x70);
  press({0x3A, 0xBA, 0x45, 0xC5, 0x46, 0xC6});
  EXPECT_EQ(shiftFlags(), 0x00);
  // Ins differs from the lock keys: it toggles 80h and also stores its word.
  press({0x52, 0xD2});
  EXPECT_EQ(shiftFlags(), 0x80);
  EXPECT_EQ(read(), 0x5200);
}

TEST_F(Keyboard, ExtendedShiftFlagsShowTheKeysHeld) {
  press({0x1D, 0x38, 0x3A});
  pc::Regs r = call(*m, 0x16, 0x1200);
  // AL is the ordinary flag byte: Ctrl 04h, Alt 08h and Caps Lock on 40h. AH shows the keys held:
  // left Ctrl 01h, left Alt 02h and the Caps Lock key 40h.
  EXPECT_EQ(r.al(), 0x4C);
  EXPECT_EQ(r.ah(), 0x43);
}

// A resident program compares the low four shift bits with its hot key's.
TEST_F(Keyboard, HotKeyShiftBitsIgnoreTheLockStates) {
  press({0x1D, 0x2A});
  EXPECT_EQ(shiftFlags() & 0x0F, 0x06);
  press({0x3A, 0xBA, 0x45, 0xC5});
  EXPECT_EQ(shiftFlags() & 0x0F, 0x06);
  press({0x36});
  EXPECT_EQ(shiftFlags() & 0x0F, 0x07);
  press({0xB6, 0x38});
  EXPECT_EQ(shiftFlags() & 0x0F, 0x0E);
}

// With Ctrl held, 46h acts as Break rather than Scroll Lock. The a typed before it is lost, and
// the single word 0000h takes its place.
TEST_F(Keyboard, CtrlBreakEmptiesTheBufferStoresZeroAndRaisesInt1B) {
  press({0x1E, 0x9E, 0x1D, 0x46, 0xC6, 0x9D});
  EXPECT_EQ(m->bios().calls(0x1B, 0), 1u);
  EXPECT_EQ(data8(*m, 0x71) & 0x80, 0x80);
  EXPECT_EQ(ready(0x01), 0x0000);
  EXPECT_EQ(read(0x00), 0x0000);
  EXPECT_FALSE(ready(0x01).has_value());
  EXPECT_EQ(shiftFlags() & 0x10, 0);  // Scroll Lock untouched
}

TEST_F(Keyboard, ShiftPrtScPrintsTheScreenAndStoresNothing) {
  press({0x2A, 0x37, 0xB7, 0xAA});
  EXPECT_EQ(m->bios().calls(0x05, 0), 1u);
  EXPECT_FALSE(ready().has_value());
}

// The sixteenth key finds the buffer full: fifteen words stay, and the bell rings once for the one
// dropped.
TEST_F(Keyboard, AFullBufferDropsTheKeyAndRingsTheBell) {
  for (int i = 0; i < 16; ++i) press({0x1E, 0x9E});
  EXPECT_EQ(m->bios().bells(), 1u);
  int keys = 0;
  while (ready()) {
    read();
    ++keys;
  }
  EXPECT_EQ(keys, 15);
}

// INT 16h 05h stores a key as if typed, until the buffer is full.
TEST_F(Keyboard, StoredKeysAreReadAsTypedOnesUntilTheBufferIsFull) {
  std::vector<uint8_t> answers;
  for (uint16_t i = 0; i < 16; ++i) answers.push_back(call(*m, 0x16, 0x0500, 0, static_cast<uint16_t>(0x1E61 + i)).al());
  std::vector<uint8_t> fifteenStoredThenFull(15, 0x00);
  fifteenStoredThenFull.push_back(0x01);
  EXPECT_EQ(answers, fifteenStoredThenFull);
  for (uint16_t i = 0; i < 15; ++i) EXPECT_EQ(read(0x00), 0x1E61 + i);
  EXPECT_FALSE(ready().has_value());
}

TEST_F(Keyboard, EveryScanCodeIsAcknowledgedSoTheNextOneArrives) {
  press({0x1E, 0x9E, 0x30, 0xB0, 0x2E, 0xAE});
  EXPECT_FALSE(m->hasPendingEvents());
  // Three keys pressed and released make six codes, and each one must raise its own INT 09h.
  EXPECT_EQ(m->bios().calls(0x09, 0), 6u);
  EXPECT_EQ(m->in(0x20), 0);  // nothing left in service
}

// Queues one key at the third idle poll.
class KeyLater : public pc::InputSource {
 public:
  void idle(pc::Machine& m) override {
    if (++polls == 3) m.queue(HardwareEvent::scan(0x2D));
  }
  int polls = 0;
};

// The empty read has to call idle() and deliver what it queues, again and again; the third poll
// brings 2Dh, the x key, and polling stops there.
TEST_F(Keyboard, WaitingForAKeyPollsUntilOneArrives) {
  KeyLater input;
  m->setInputSource(&input);
  EXPECT_EQ(read(0x00), 0x2D78);
  EXPECT_EQ(input.polls, 3);
}

// An empty report polls once and returns without waiting, so the key queued by the third call is
// first seen by the fourth.
TEST_F(Keyboard, AnEmptyReportIsAnIdlePoll) {
  KeyLater input;
  m->setInputSource(&input);
  EXPECT_FALSE(ready(0x01).has_value());
  EXPECT_FALSE(ready(0x01).has_value());
  EXPECT_EQ(input.polls, 2);
  EXPECT_FALSE(ready(0x01).has_value());  // queued now, delivered at the next call
  EXPECT_EQ(ready(0x01), 0x2D78);
}

// Counts are kept by interrupt and function number, so the report, read and shift calls each add
// to their own.
TEST_F(Keyboard, CallsAreCountedByFunction) {
  press({0x1E, 0x9E});
  ready(0x01);
  read(0x00);
  call(*m, 0x16, 0x0200);
  EXPECT_EQ(m->bios().calls(0x16, 0x01), 1u);
  EXPECT_EQ(m->bios().calls(0x16, 0x00), 1u);
  EXPECT_EQ(m->bios().calls(0x16, 0x02), 1u);
}

// Function 05h stores a key as the keyboard would, until the buffer is full.
TEST_F(Keyboard, StoreKeyFunctionPutsTheWordInTheBuffer) {
  EXPECT_EQ(call(*m, 0x16, 0x0500, 0, 0x1E61).al(), 0x00);
  EXPECT_EQ(read(0x00), 0x1E61);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(call(*m, 0x16, 0x0500, 0, 0x3062).al(), 0x00);
  EXPECT_EQ(call(*m, 0x16, 0x0500, 0, 0x3062).al(), 0x01);
}

// Which keys a read gets as typed: only those the BIOS stored for scan codes
// the host delivered, with the Shift, Ctrl and Alt those made.
struct TypedCase {
  const char* name;
  void (*arrange)(pc::Machine& m);
  std::vector<std::pair<uint16_t, bool>> reads;  // the word INT 16h 10h returns, and whether typed
};

void Queue(pc::Machine& m, std::initializer_list<uint8_t> codes) {
  for (uint8_t c : codes) m.queue(HardwareEvent::scan(c));
  m.deliverPending();
}

class TypedKeys : public Keyboard, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedKeys, AreThoseTheHostDelivered) {
  GetParam().arrange(*m);
  for (auto [word, typed] : GetParam().reads) {
    uint64_t before = m->typedKeys().handedOut();
    uint16_t got = read(0x10);
    EXPECT_EQ(got, word);
    EXPECT_EQ(m->typedKeys().typedSince(before, got), typed) << std::hex << got;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedKeys,
    ::testing::Values(
        TypedCase{"Delivered", [](pc::Machine& m) { Queue(m, {0x1E, 0x9E, 0x30, 0xB0}); },
                  {{0x1E61, true}, {0x3062, true}}},
        TypedCase{"WrittenIntoTheBuffer",
                  [](pc::Machine& m) {
                    Queue(m, {0x1E, 0x9E});
                    m.memory().write16(pc::kBiosDataSegment, 0x20, 0x2E63);  // behind the typed key
                    m.memory().write16(pc::kBiosDataSegment, 0x1C, 0x22);
                  },
                  {{0x1E61, true}, {0x2E63, false}}},
        TypedCase{"StoredByFunction05h", [](pc::Machine& m) { call(m, 0x16, 0x0500, 0, 0x2E63); },
                  {{0x2E63, false}}},
        TypedCase{"TheBiosInterruptCalledAgain",
                  [](pc::Machine& m) {
                    Queue(m, {0x1E});
                    call(m, 0x09, 0);  // the same scan code, from no keystroke
                  },
                  {{0x1E61, true}, {0x1E61, false}}},
        TypedCase{"ForgedCtrl",
                  [](pc::Machine& m) {
                    m.memory().write8(pc::kBiosDataSegment, 0x17, 0x04);
                    Queue(m, {0x1E});
                    m.memory().write8(pc::kBiosDataSegment, 0x17, 0x04);
                    call(m, 0x09, 0);  // the same scan code with Ctrl written in
                  },
                  {{0x1E61, true}, {0x1E01, false}}},
        TypedCase{"HeldBackByAnotherReader",
                  [](pc::Machine& m) {
                    Queue(m, {0x1E, 0x9E, 0x30, 0xB0});
                    call(m, 0x16, 0x1000);  // a resident program takes the first
                  },
                  {{0x3062, true}}}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// A key typed at a terminal carries the bytes the terminal sent for it to
// the reader it is handed to; a key a program stored itself carries none,
// and a character entered on the keypad with Alt is typed and carries its
// bytes too.
TEST_F(Keyboard, TypedKeysCarryTheTerminalsBytes) {
  m->queueTypedKey("\033[1;2C", {0x2A, 0xE0, 0x4D, 0xE0, 0xCD, 0xAA});
  m->queueTypedKey("\xC3\xA9", {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x52, 0xD2, 0xB8});  // Alt, 1 3 0 on the keypad
  m->deliverPending();
  call(*m, 0x16, 0x0500, 0, 0x2E63);
  struct Read {
    uint16_t word;
    bool typed;
    std::string bytes;
  };
  for (const Read& r : {Read{0x4DE0, true, "\033[1;2C"}, Read{0x0082, true, "\xC3\xA9"}, Read{0x2E63, false, ""}}) {
    uint64_t before = m->typedKeys().handedOut();
    uint16_t got = read(0x10);
    EXPECT_EQ(got, r.word);
    ASSERT_EQ(m->typedKeys().typedSince(before, got), r.typed) << std::hex << got;
    if (r.typed) {
      EXPECT_EQ(m->typedKeys().bytesHandedOut(), r.bytes);
    }
  }
  EXPECT_EQ(m->typedKeysInFlight(), 0u);
}

// A code a program wrote where the BIOS keeps the one entered on the keypad
// is stored as Alt goes up, but as no typed key: the typed Alt-X took the
// bytes of what was typed.
TEST_F(Keyboard, ACodeWrittenForTheKeypadEntryIsNoTypedKey) {
  m->memory().write8(pc::kBiosDataSegment, 0x19, 0x41);
  m->queueTypedKey("\033x", {0x38, 0x2D, 0xAD, 0xB8});
  m->deliverPending();
  uint64_t before = m->typedKeys().handedOut();
  uint16_t altX = read(0x10);
  EXPECT_EQ(altX, 0x2D00);
  EXPECT_TRUE(m->typedKeys().typedSince(before, altX));
  before = m->typedKeys().handedOut();
  uint16_t written = read(0x10);
  EXPECT_EQ(written, 0x0041);
  EXPECT_FALSE(m->typedKeys().typedSince(before, written));
}

}  // namespace
