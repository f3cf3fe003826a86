// The BIOS keys as the bytes an xterm sends for them, in the terminal's
// normal modes and after the child asked for application cursor keys; the
// bytes a terminal sent for a key as the child gets them.
#include <gtest/gtest.h>

#include <string>

#include "pc/bios/data_area.hpp"
#include "host/foreground/typed_bytes.hpp"
#include "xterm_bytes.hpp"

namespace {

using xtermtest::BytesFor;
using xtermtest::Printable;

// A BIOS key has the scan code in its high byte and the character in its low byte: 1E61h is scan
// code 1Eh with "a". A low byte of 00h or E0h marks a key without a character.
struct KeyCase {
  const char* name;
  uint16_t biosKey;
  uint8_t shiftFlags;
  const char* bytes;
};

// Shift is the one modifier the cases pass as a flag. Ctrl and Alt already show in the BIOS code,
// as in 8DE0h for Ctrl and Up.
constexpr uint8_t kShift = pc::bda::kLeftShift;

class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, SendsTheXtermBytes) {
  const KeyCase& k = GetParam();
  // The expected bytes are a C string and end at the first NUL, so the key that sends NUL has a
  // test of its own below.
  EXPECT_EQ(Printable(BytesFor(k.biosKey, k.shiftFlags)), Printable(k.bytes));
}

// The number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl: Ctrl+Shift+F1
// gives 6. AltX and AltShiftX have the same BIOS code and differ only by the flag. In "\0333" the
// octal escape ends after three digits, so this is ESC and "3". The code page 437 byte 82h is sent
// as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(
        KeyCase{"Letter", 0x1E61, 0, "a"}, KeyCase{"ShiftedLetter", 0x1E41, kShift, "A"},
        KeyCase{"CtrlA", 0x1E01, 0, "\x01"}, KeyCase{"CtrlC", 0x2E03, 0, "\x03"},
        KeyCase{"AltX", 0x2D00, 0, "\033x"}, KeyCase{"AltShiftX", 0x2D00, kShift, "\033X"},
        KeyCase{"AltDigit", 0x7A00, 0, "\0333"}, KeyCase{"Enter", 0x1C0D, 0, "\r"},
        KeyCase{"KeypadEnter", 0xE00D, 0, "\r"}, KeyCase{"Backspace", 0x0E08, 0, "\x7f"},
        KeyCase{"Tab", 0x0F09, 0, "\t"}, KeyCase{"ShiftTab", 0x0F00, kShift, "\033[Z"},
        KeyCase{"Escape", 0x011B, 0, "\033"}, KeyCase{"Up", 0x48E0, 0, "\033[A"},
        KeyCase{"KeypadUp", 0x4800, 0, "\033[A"}, KeyCase{"ShiftUp", 0x48E0, kShift, "\033[1;2A"},
        KeyCase{"CtrlUp", 0x8DE0, 0, "\033[1;5A"}, KeyCase{"AltLeft", 0x9B00, 0, "\033[1;3D"},
        KeyCase{"CtrlRight", 0x74E0, 0, "\033[1;5C"}, KeyCase{"Home", 0x47E0, 0, "\033[H"},
        KeyCase{"End", 0x4FE0, 0, "\033[F"}, KeyCase{"PgUp", 0x49E0, 0, "\033[5~"},
        KeyCase{"CtrlPgDn", 0x76E0, 0, "\033[6;5~"}, KeyCase{"Insert", 0x52E0, 0, "\033[2~"},
        KeyCase{"Delete", 0x53E0, 0, "\033[3~"}, KeyCase{"F1", 0x3B00, 0, "\033OP"},
        KeyCase{"F4", 0x3E00, 0, "\033OS"}, KeyCase{"F5", 0x3F00, 0, "\033[15~"},
        KeyCase{"F10", 0x4400, 0, "\033[21~"}, KeyCase{"ShiftF1", 0x5400, kShift, "\033[1;2P"},
        KeyCase{"CtrlShiftF1", 0x5E00, kShift, "\033[1;6P"}, KeyCase{"AltF2", 0x6900, 0, "\033[1;3Q"},
        KeyCase{"CtrlF5", 0x6200, 0, "\033[15;5~"}, KeyCase{"F11", 0x8500, 0, "\033[23~"},
        KeyCase{"F12", 0x8600, 0, "\033[24~"}, KeyCase{"CtrlF12", 0x8A00, 0, "\033[24;5~"},
        KeyCase{"CodePage437Byte", 0x0082, 0, "\xC3\xA9"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyModesTest, ApplicationCursorKeysAfterTheChildAsks) {
  // The mode replaces ESC [ with ESC O for the cursor keys, and the next line shows that resetting
  // it brings the first form back.
  EXPECT_EQ(Printable(BytesFor(0x48E0, 0, "\033[?1h")), Printable("\033OA"));
  EXPECT_EQ(Printable(BytesFor(0x48E0, 0, "\033[?1h\033[?1l")), Printable("\033[A"));
}

// The length is given because a plain literal would end at the NUL and compare as empty.
TEST(KeyModesTest, NulByteForCtrlAt) { EXPECT_EQ(BytesFor(0x0300, 0), std::string("\0", 1)); }

TEST(KeyModesTest, KeysAnXtermDoesNotSendAreDropped) {
  EXPECT_EQ(BytesFor(0x4C00, 0), "<none>");  // keypad 5 without NumLock
}

}  // namespace

namespace {

// The bytes a terminal sent for a key, after the child's mode sequences, as
// the child gets them: the host's application modes become the child's own.
std::string TypedBytesFor(const std::string& bytes, const std::string& modes = "") {
  std::string sent;
  foreground::TerminalModel model(80, 25, [&](const char* b, size_t n) { sent.append(b, n); });
  model.feed(modes.data(), modes.size());
  foreground::SendTypedBytes(model, bytes);
  return sent;
}

TEST(TypedBytesTest, AsTheTerminalSentThemInTheChildsModes) {
  struct Case {
    const char* bytes;
    const char* modes;
    const char* sent;
  };
  for (const Case& c : {
           Case{"\033[1;2C", "", "\033[1;2C"},  // modified keys have no mode
           Case{"\033[15;6~", "\033[?1h", "\033[15;6~"},
           Case{"\xE4\xB8\xAD", "", "\xE4\xB8\xAD"},
           Case{"\033OA", "", "\033[A"},  // the cursor keys in the child's cursor mode
           Case{"\033OH", "\033[?1h", "\033OH"},
           Case{"\033[D", "\033[?1h", "\033OD"},
           Case{"\033Oq", "", "1"},  // the keypad in the child's keypad mode
           Case{"\033Oq", "\033=", "\033Oq"},
           Case{"\033Ok", "", "+"},
           Case{"\033OP", "", "\033OP"},  // F1 is no keypad key
           Case{"\033[200~", "", ""},  // a paste's marks where the child asked for them
           Case{"\033[201~", "\033[?2004h", "\033[201~"},
       }) {
    EXPECT_EQ(Printable(TypedBytesFor(c.bytes, c.modes)), Printable(c.sent)) << Printable(c.bytes) << " " << Printable(c.modes);
  }
}

}  // namespace
