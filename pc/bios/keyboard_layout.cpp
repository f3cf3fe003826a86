#include "pc/bios/keyboard_layout.hpp"

#include <array>

#include "pc/bios/data_area.hpp"
#include "pc/keyboard/keys.hpp"

namespace pc {

namespace {

// Caps Lock works on letters; Num Lock turns the keypad into digits, as Shift does.
enum class Group : uint8_t { Other, Letter, Keypad };

struct KeyCodes {
  uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;
  Group group = Group::Other;
};

// What a key stores in one shift state: its own scan code with a character,
// a code of its own without one, or nothing.
struct Stored {
  bool ownScanCode = false;
  uint8_t code = 0;
  uint8_t character = 0;
};

constexpr Stored own(int character) { return {true, 0, static_cast<uint8_t>(character)}; }
constexpr Stored extended(uint8_t code) { return {false, code, 0}; }
constexpr Stored kNothing{};

constexpr uint16_t word(uint8_t scan, Stored s) {
  return static_cast<uint16_t>((s.ownScanCode ? scan : s.code) << 8 | s.character);
}

constexpr KeyCodes codes(uint8_t scan, Stored normal, Stored shift, Stored ctrl, Stored alt,
                         Group group = Group::Other) {
  return {word(scan, normal), word(scan, shift), word(scan, ctrl), word(scan, alt), group};
}

// Ctrl and Alt with the character keys that are not letters.
struct CtrlAndAlt {
  char key;
  Stored ctrl, alt;
};

constexpr CtrlAndAlt kCtrlAndAlt[] = {
    {'1', kNothing, extended(0x78)}, {'2', own(0), extended(0x79)},       {'3', kNothing, extended(0x7A)},
    {'4', kNothing, extended(0x7B)}, {'5', kNothing, extended(0x7C)},     {'6', own(0x1E), extended(0x7D)},
    {'7', kNothing, extended(0x7E)}, {'8', kNothing, extended(0x7F)},     {'9', kNothing, extended(0x80)},
    {'0', kNothing, extended(0x81)}, {'-', own(0x1F), extended(0x82)},    {'=', kNothing, extended(0x83)},
    {'[', own(0x1B), own(kEnhancedOnly)}, {']', own(0x1D), own(kEnhancedOnly)}, {';', kNothing, own(kEnhancedOnly)},
    {'\'', kNothing, own(kEnhancedOnly)}, {'`', kNothing, own(kEnhancedOnly)}, {'\\', own(0x1C), own(kEnhancedOnly)},
    {',', kNothing, own(kEnhancedOnly)}, {'.', kNothing, own(kEnhancedOnly)}, {'/', kNothing, own(kEnhancedOnly)},
    {' ', own(' '), own(' ')},
};

constexpr bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// The character keys: what they type alone and with Shift is the keyboard's;
// a letter with Ctrl gives its control code, with Alt no character.
constexpr void addCharacterKeys(std::array<KeyCodes, 0x59>& t) {
  for (const keys::KeyRow& k : keys::kKeyRows) {
    if (k.character == 0) continue;
    uint8_t scan = k.scanCode;
    if (isLetter(k.character)) {
      t[scan] = codes(scan, own(k.character), own(k.shifted), own(k.character - 0x60), own(0),
                      Group::Letter);
      continue;
    }
    for (const CtrlAndAlt& c : kCtrlAndAlt)
      if (c.key == k.character) t[scan] = codes(scan, own(k.character), own(k.shifted), c.ctrl, c.alt);
  }
}

// The keypad's keys: an editing key, with Shift or Num Lock a digit.
constexpr void addKeypad(std::array<KeyCodes, 0x59>& t) {
  struct KeypadKey {
    uint8_t scan;
    Stored normal;
    char digit;
    uint8_t ctrl;
  };
  constexpr KeypadKey kKeypad[] = {
      {keys::kHome, own(0), '7', 0x77}, {keys::kUp, own(0), '8', 0x8D},   {keys::kPgUp, own(0), '9', 0x84},
      {keys::kLeft, own(0), '4', 0x73}, {keys::kKeypadCentre, own(kEnhancedOnly), '5', 0x8F},
      {keys::kRight, own(0), '6', 0x74}, {keys::kEnd, own(0), '1', 0x75}, {keys::kDown, own(0), '2', 0x91},
      {keys::kPgDn, own(0), '3', 0x76}, {keys::kIns, own(0), '0', 0x92},  {keys::kDel, own(0), '.', 0x93},
  };
  for (const KeypadKey& k : kKeypad)
    t[k.scan] = codes(k.scan, k.normal, own(k.digit), extended(k.ctrl), kNothing, Group::Keypad);
  t[keys::kKeypadMinus] = codes(keys::kKeypadMinus, own('-'), own('-'), extended(0x8E), own(kEnhancedOnly));
  t[keys::kKeypadPlus] = codes(keys::kKeypadPlus, own('+'), own('+'), extended(0x90), own(kEnhancedOnly));
}

// F1-F10 store codes of their own with Shift, Ctrl and Alt; F11 and F12 in
// every state.
constexpr void addFunctionKeys(std::array<KeyCodes, 0x59>& t) {
  for (uint8_t i = 0; i < 10; ++i) {
    auto scan = static_cast<uint8_t>(keys::kF1 + i);
    t[scan] = codes(scan, own(0), extended(static_cast<uint8_t>(0x54 + i)), extended(static_cast<uint8_t>(0x5E + i)),
                    extended(static_cast<uint8_t>(0x68 + i)));
  }
  t[keys::kF11] = codes(keys::kF11, extended(0x85), extended(0x87), extended(0x89), extended(0x8B));
  t[keys::kF12] = codes(keys::kF12, extended(0x86), extended(0x88), extended(0x8A), extended(0x8C));
}

constexpr std::array<KeyCodes, 0x59> makeTable() {
  std::array<KeyCodes, 0x59> t{};
  t[keys::kEsc] = codes(keys::kEsc, own(0x1B), own(0x1B), own(0x1B), own(kEnhancedOnly));
  t[keys::kBackspace] = codes(keys::kBackspace, own(0x08), own(0x08), own(0x7F), own(kEnhancedOnly));
  t[keys::kTab] = codes(keys::kTab, own(0x09), own(0), extended(0x94), extended(0xA5));
  t[keys::kEnter] = codes(keys::kEnter, own(0x0D), own(0x0D), own(0x0A), own(kEnhancedOnly));
  // With Shift the key prints the screen, which stores nothing.
  t[keys::kPrtSc] = codes(keys::kPrtSc, own('*'), kNothing, extended(0x72), own(kEnhancedOnly));
  addCharacterKeys(t);
  addFunctionKeys(t);
  addKeypad(t);
  return t;
}

constexpr std::array<KeyCodes, 0x59> kLayout = makeTable();

constexpr uint8_t kShifts = bda::kLeftShift | bda::kRightShift;

}  // namespace

uint16_t translateKey(uint8_t scanCode, uint8_t shiftFlags) {
  if (scanCode >= kLayout.size()) return 0;
  const KeyCodes& k = kLayout[scanCode];
  // Alt wins over Ctrl, and both win over Shift and the locks.
  if (shiftFlags & bda::kAlt) return k.alt;
  if (shiftFlags & bda::kCtrl) return k.ctrl;
  bool shifted = (shiftFlags & kShifts) != 0;
  // The lock inverts Shift instead of adding to it, so Shift with Caps Lock gives a small letter
  // again.
  if (k.group == Group::Letter && (shiftFlags & bda::kCapsLock)) shifted = !shifted;
  // Key 47h gives 4737h, the digit 7, with Num Lock alone, and 4700h when Shift is held too.
  if (k.group == Group::Keypad && (shiftFlags & bda::kNumLock)) shifted = !shifted;
  return shifted ? k.shift : k.normal;
}

uint16_t translateGreyKey(uint8_t scanCode, uint8_t shiftFlags) {
  constexpr uint8_t kAltGreyOffset = 0x50;  // Alt-Home 97h ... Alt-Del A3h
  if (scanCode >= kLayout.size()) return 0;
  if (shiftFlags & bda::kAlt) return static_cast<uint16_t>((scanCode + kAltGreyOffset) << 8);
  uint16_t key = shiftFlags & bda::kCtrl ? kLayout[scanCode].ctrl : static_cast<uint16_t>(scanCode << 8);
  return static_cast<uint16_t>((key & 0xFF00) | kGreyKey);
}

int keypadDigit(uint8_t scanCode) {
  if (scanCode >= kLayout.size() || kLayout[scanCode].group != Group::Keypad) return -1;
  auto digit = static_cast<char>(kLayout[scanCode].shift & 0xFF);
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

}  // namespace pc
