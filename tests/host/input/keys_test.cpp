// Keys from the terminal as make and break scan codes.
#include <gtest/gtest.h>

#include <curses.h>

#include "host/input/keys.hpp"

namespace {

using Codes = std::vector<uint8_t>;

// One key as curses reports it and the exact bytes it must become. A release is the press code
// with 0x80 added, so 0x1E is followed by 0x9E; a key with the 0xE0 prefix repeats it before both,
// as in E0 48 E0 C8.
struct KeyCase {
  int code;          // a KEY_* code, or a character when isKeyCode is false
  // Needed because the two number ranges overlap: a value such as 258 is both a KEY_* code and a
  // Unicode character.
  bool isKeyCode;
  std::string name;  // what keyname() says of an extended key
  Codes scanCodes;   // empty: no key of the PC keyboard
};

// Empty fixture that lets both tables below run through the same test body.
class KeyCases : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCases, BecomeScanCodesWithTheModifiersAround) {
  const KeyCase& c = GetParam();
  // The name goes along only with key codes, since curses hands out the numbers of extended keys
  // at run time and only the name says which key it is.
  std::optional<host::KeyStroke> stroke = c.isKeyCode ? host::keyStrokeForKeyCode(c.code, c.name)
                                                         : host::keyStrokeForCharacter(static_cast<uint32_t>(c.code));
  // No stroke becomes an empty list, so a row with {} passes when the lookup finds no key.
  Codes codes = stroke ? host::scanCodesFor(*stroke) : Codes{};
  // The order counts too: modifiers go down as Ctrl, Shift, Alt and come up in reverse, so
  // Ctrl-Shift-F1 is 1D 2A 3B BB AA 9D.
  EXPECT_EQ(codes, c.scanCodes);
}

KeyCase character(int c, Codes codes) { return {c, false, "", std::move(codes)}; }
KeyCase key(int code, Codes codes, std::string name = "") { return {code, true, std::move(name), std::move(codes)}; }

// Characters follow the US layout: '7' and '&' share 0x08, the second inside 2A and AA for Shift.
// Control characters become Ctrl with a letter, except those with a key of their own: 0x08 is
// Backspace, not Ctrl-H, and both '\r' and '\n' are Enter.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyCases,
    testing::Values(character('a', {0x1E, 0x9E}), character('A', {0x2A, 0x1E, 0x9E, 0xAA}),
                    character('z', {0x2C, 0xAC}), character('7', {0x08, 0x88}),
                    character('&', {0x2A, 0x08, 0x88, 0xAA}), character('/', {0x35, 0xB5}),
                    character('?', {0x2A, 0x35, 0xB5, 0xAA}), character(' ', {0x39, 0xB9}),
                    character('"', {0x2A, 0x28, 0xA8, 0xAA}), character('~', {0x2A, 0x29, 0xA9, 0xAA}),
                    character('\r', {0x1C, 0x9C}), character('\n', {0x1C, 0x9C}),
                    character('\t', {0x0F, 0x8F}), character(0x7F, {0x0E, 0x8E}),
                    character(0x08, {0x0E, 0x8E}), character(0x1B, {0x01, 0x81}),
                    character(0x01, {0x1D, 0x1E, 0x9E, 0x9D}),   // Ctrl-A
                    character(0x1A, {0x1D, 0x2C, 0xAC, 0x9D}),   // Ctrl-Z
                    character(0xE9, {})));                        // é: no key

// Function keys run in twelves: plain, Shift from 13, Ctrl from 25, Ctrl-Shift from 37, Alt from
// 49, Alt-Shift from 61 to 63. So 26 is the second of the Ctrl group, F2. In extended names the
// final digit less one is a sum of Shift 1, Alt 2 and Ctrl 4: kDC7 gives 6, Ctrl and Alt, while
// kUP9 is out of range.
INSTANTIATE_TEST_SUITE_P(
    KeyCodes, KeyCases,
    testing::Values(key(KEY_F(1), {0x3B, 0xBB}), key(KEY_F(10), {0x44, 0xC4}), key(KEY_F(11), {0x57, 0xD7}),
                    key(KEY_F(12), {0x37, 0xB7}),                           // F12 stands for PrtSc
                    key(KEY_F(36), {0x1D, 0x37, 0xB7, 0x9D}),               // Ctrl-F12: Ctrl-PrtSc
                    key(KEY_PRINT, {0x37, 0xB7}),
                    key(KEY_F(13), {0x2A, 0x3B, 0xBB, 0xAA}),               // Shift-F1
                    key(KEY_F(26), {0x1D, 0x3C, 0xBC, 0x9D}),               // Ctrl-F2
                    key(KEY_F(37), {0x1D, 0x2A, 0x3B, 0xBB, 0xAA, 0x9D}),   // Ctrl-Shift-F1
                    key(KEY_F(49), {0x38, 0x3B, 0xBB, 0xB8}),               // Alt-F1
                    key(KEY_F(63), {0x2A, 0x38, 0x3D, 0xBD, 0xB8, 0xAA}),   // Alt-Shift-F3
                    key(KEY_F(64), {}), key(KEY_UP, {0xE0, 0x48, 0xE0, 0xC8}),
                    key(KEY_DOWN, {0xE0, 0x50, 0xE0, 0xD0}), key(KEY_LEFT, {0xE0, 0x4B, 0xE0, 0xCB}),
                    key(KEY_RIGHT, {0xE0, 0x4D, 0xE0, 0xCD}), key(KEY_PPAGE, {0xE0, 0x49, 0xE0, 0xC9}),
                    key(KEY_NPAGE, {0xE0, 0x51, 0xE0, 0xD1}), key(KEY_HOME, {0xE0, 0x47, 0xE0, 0xC7}),
                    key(KEY_END, {0xE0, 0x4F, 0xE0, 0xCF}), key(KEY_IC, {0xE0, 0x52, 0xE0, 0xD2}),
                    key(KEY_DC, {0xE0, 0x53, 0xE0, 0xD3}), key(KEY_BACKSPACE, {0x0E, 0x8E}),
                    key(KEY_ENTER, {0x1C, 0x9C}), key(KEY_BTAB, {0x2A, 0x0F, 0x8F, 0xAA}),
                    key(KEY_SR, {0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xAA}),
                    key(KEY_SNEXT, {0x2A, 0xE0, 0x51, 0xE0, 0xD1, 0xAA}),
                    key(600, {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}, "kUP5"),                     // Ctrl-Up
                    key(601, {0x1D, 0xE0, 0x49, 0xE0, 0xC9, 0x9D}, "kPRV5"),                    // Ctrl-PgUp
                    key(602, {0x38, 0xE0, 0x4B, 0xE0, 0xCB, 0xB8}, "kLFT3"),                    // Alt-Left
                    key(603, {0x1D, 0x2A, 0xE0, 0x4D, 0xE0, 0xCD, 0xAA, 0x9D}, "kRIT6"),        // Ctrl-Shift-Right
                    key(604, {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}, "kDC7"),         // Ctrl-Alt-Del
                    key(605, {}, "kUP9"), key(606, {}, "kpADD"), key(KEY_MOUSE, {}, "KEY_MOUSE")));

TEST(Keys, AltIsHeldAroundACharacterAndItsShift) {
  host::KeyStroke x = *host::keyStrokeForCharacter('X');
  // Added with |= because the stroke for 'X' already carries Shift, which must survive.
  x.modifiers |= host::kAlt;
  EXPECT_EQ(host::scanCodesFor(x), (Codes{0x2A, 0x38, 0x2D, 0xAD, 0xB8, 0xAA}));
}

// A character of code page 437 that no key types: Alt held while its
// code is typed on the keypad, hundreds first (130 is é).
TEST(Keys, ACharacterWithoutAKeyIsEnteredOnTheKeypad) {
  // Keypad digits are position codes, not numbers in sequence: 1 is 4F, 3 is 51, 0 is 52. Alt's B8
  // comes last, as its release ends the entry.
  EXPECT_EQ(host::altKeypadEntry(130), (Codes{0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x52, 0xD2, 0xB8}));
  // A repeated digit is pressed and released each time, so 55 gives 4C CC twice.
  EXPECT_EQ(host::altKeypadEntry(255), (Codes{0x38, 0x50, 0xD0, 0x4C, 0xCC, 0x4C, 0xCC, 0xB8}));
}

}  // namespace
