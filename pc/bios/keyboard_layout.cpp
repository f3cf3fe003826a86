/*
 * Translates a scan code and the shift flags into the word that goes into the keyboard buffer,
 * with the character, if there is one, in the low byte. The table is built at compile time and
 * holds a word for each shift state of a key; translateKey picks one of them. Zero, which is also
 * what unset entries hold, means that the key stores nothing. keypadDigit stands apart from the
 * table and serves the entry of character codes with Alt.
 */
#include "pc/bios/keyboard_layout.hpp"

#include <array>

#include "pc/bios/data_area.hpp"

namespace pc {

namespace {

// Caps Lock works on letters; Num Lock turns the keypad into digits, as Shift does.
enum class Group : uint8_t { Other, Letter, Keypad };

struct KeyCodes {
  uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;
  Group group = Group::Other;
};

// For q (scan code 10h, character 71h) this gives 1071h, 1051h with Shift, 1011h with Ctrl and
// 1000h with Alt. The subtractions rely on ASCII and hold only for lower case letters.
constexpr KeyCodes letter(uint8_t scan, char lower) {
  auto c = static_cast<uint8_t>(lower);
  auto s = static_cast<uint16_t>(scan << 8);
  return {static_cast<uint16_t>(s | c), static_cast<uint16_t>(s | (c - 0x20)), static_cast<uint16_t>(s | (c - 0x60)), s,
          Group::Letter};
}

constexpr KeyCodes functionKey(uint8_t scan, uint8_t shift, uint8_t ctrl, uint8_t alt) {
  return {static_cast<uint16_t>(scan << 8), static_cast<uint16_t>(shift << 8), static_cast<uint16_t>(ctrl << 8),
          static_cast<uint16_t>(alt << 8), Group::Other};
}

// Zero with Alt: the keyboard interrupt takes the digit keys for character entry before it
// translates, and the decimal point key then stores nothing.
constexpr KeyCodes keypad(uint16_t normal, uint16_t digit, uint16_t ctrl) { return {normal, digit, ctrl, 0, Group::Keypad}; }

constexpr KeyCodes other(uint16_t normal, uint16_t shift, uint16_t ctrl, uint16_t alt) {
  return {normal, shift, ctrl, alt, Group::Other};
}

constexpr std::array<KeyCodes, 0x59> makeTable() {
  std::array<KeyCodes, 0x59> t{};
  t[0x01] = other(0x011B, 0x011B, 0x011B, 0x01F0);
  t[0x02] = other(0x0231, 0x0221, 0, 0x7800);
  // With Ctrl the character is 0, but the word 0300h is not, so the key is still stored.
  t[0x03] = other(0x0332, 0x0340, 0x0300, 0x7900);
  t[0x04] = other(0x0433, 0x0423, 0, 0x7A00);
  t[0x05] = other(0x0534, 0x0524, 0, 0x7B00);
  t[0x06] = other(0x0635, 0x0625, 0, 0x7C00);
  t[0x07] = other(0x0736, 0x075E, 0x071E, 0x7D00);
  t[0x08] = other(0x0837, 0x0826, 0, 0x7E00);
  t[0x09] = other(0x0938, 0x092A, 0, 0x7F00);
  t[0x0A] = other(0x0A39, 0x0A28, 0, 0x8000);
  t[0x0B] = other(0x0B30, 0x0B29, 0, 0x8100);
  t[0x0C] = other(0x0C2D, 0x0C5F, 0x0C1F, 0x8200);
  t[0x0D] = other(0x0D3D, 0x0D2B, 0, 0x8300);
  t[0x0E] = other(0x0E08, 0x0E08, 0x0E7F, 0x0EF0);
  t[0x0F] = other(0x0F09, 0x0F00, 0x9400, 0xA500);
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const uint8_t firsts[] = {0x10, 0x1E, 0x2C};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; rows[row][i] != 0; ++i) {
      // Letters in a row have consecutive scan codes: s, the second in its row, gets 1Eh + 1 =
      // 1Fh.
      auto scan = static_cast<uint8_t>(firsts[row] + i);
      t[scan] = letter(scan, rows[row][i]);
    }
  t[0x1A] = other(0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0);
  t[0x1B] = other(0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0);
  t[0x1C] = other(0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0);
  t[0x27] = other(0x273B, 0x273A, 0, 0x27F0);
  t[0x28] = other(0x2827, 0x2822, 0, 0x28F0);
  t[0x29] = other(0x2960, 0x297E, 0, 0x29F0);
  t[0x2B] = other(0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0);
  t[0x33] = other(0x332C, 0x333C, 0, 0x33F0);
  t[0x34] = other(0x342E, 0x343E, 0, 0x34F0);
  t[0x35] = other(0x352F, 0x353F, 0, 0x35F0);
  t[0x37] = other(0x372A, 0, 0x7200, 0x37F0);  // with Shift: print screen
  t[0x39] = other(0x3920, 0x3920, 0x3920, 0x3920);
  for (uint8_t i = 0; i < 10; ++i)
    t[0x3B + i] = functionKey(static_cast<uint8_t>(0x3B + i), static_cast<uint8_t>(0x54 + i),
                              static_cast<uint8_t>(0x5E + i), static_cast<uint8_t>(0x68 + i));
  t[0x47] = keypad(0x4700, 0x4737, 0x7700);
  t[0x48] = keypad(0x4800, 0x4838, 0x8D00);
  t[0x49] = keypad(0x4900, 0x4939, 0x8400);
  t[0x4A] = other(0x4A2D, 0x4A2D, 0x8E00, 0x4AF0);
  t[0x4B] = keypad(0x4B00, 0x4B34, 0x7300);
  t[0x4C] = keypad(0x4CF0, 0x4C35, 0x8F00);
  t[0x4D] = keypad(0x4D00, 0x4D36, 0x7400);
  t[0x4E] = other(0x4E2B, 0x4E2B, 0x9000, 0x4EF0);
  t[0x4F] = keypad(0x4F00, 0x4F31, 0x7500);
  t[0x50] = keypad(0x5000, 0x5032, 0x9100);
  t[0x51] = keypad(0x5100, 0x5133, 0x7600);
  t[0x52] = keypad(0x5200, 0x5230, 0x9200);
  t[0x53] = keypad(0x5300, 0x532E, 0x9300);
  // Here the code in the word differs from the scan code: key 57h gives 8500h, not 5700h.
  t[0x57] = functionKey(0x85, 0x87, 0x89, 0x8B);
  t[0x58] = functionKey(0x86, 0x88, 0x8A, 0x8C);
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

int keypadDigit(uint8_t scanCode) {
  // Indexed from scan code 47h, so 4Bh is entry 4, the digit 4. The -1 entries are the minus, plus
  // and decimal point keys among the digits.
  constexpr std::array<int8_t, 13> kDigits{7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0, -1};
  if (scanCode < 0x47 || scanCode > 0x53) return -1;
  return kDigits[scanCode - 0x47];
}

}  // namespace pc
