/*
 * Turns a BIOS key word into the key, character and modifiers an xterm would be given. The word is
 * split into scan code and character: a real character decides the key by itself, and otherwise
 * the scan code is looked up, first in a table of named keys and then among the Alt characters.
 * Shift is added from the flags where the code does not tell it. A code found nowhere yields no
 * key.
 */
#include "host/foreground/xterm_keys.hpp"

#include <array>
#include <string_view>

#include "pc/bios/data_area.hpp"
#include "pc/script/cp437.hpp"

namespace foreground {

namespace {

constexpr uint8_t kEnhancedKeyPrefix = 0xE0;  // the character of the grey keys from function 10h

struct ScanKey {
  uint8_t scan;
  VTermKey key;
  VTermModifier modifiers;  // what the code itself says was held
};

VTermKey Function(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// Keys without a character, by the scan code the BIOS gives them.
const std::array<ScanKey, 86>& ScanKeys() {
  // Built once, on the first call. The calls below fill 84 of the 86 entries; the two left over
  // keep scan 0 and no key, and the lookup skips them.
  static const std::array<ScanKey, 86> keys = [] {
    std::array<ScanKey, 86> k{};
    size_t n = 0;
    auto add = [&](uint8_t scan, VTermKey key, int modifiers) {
      k[n++] = {scan, key, static_cast<VTermModifier>(modifiers)};
    };
    const VTermKey editing[] = {VTERM_KEY_HOME, VTERM_KEY_UP,  VTERM_KEY_PAGEUP, VTERM_KEY_LEFT,
                                VTERM_KEY_RIGHT, VTERM_KEY_END, VTERM_KEY_DOWN, VTERM_KEY_PAGEDOWN,
                                VTERM_KEY_INS,  VTERM_KEY_DEL};
    // The three code lists run parallel to editing, so their order must match it: index 3 is Left,
    // with 4Bh plain, 73h with Ctrl and 9Bh with Alt.
    const uint8_t plain[] = {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};
    const uint8_t ctrl[] = {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93};
    const uint8_t alt[] = {0x97, 0x98, 0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};
    for (int i = 0; i < 10; ++i) {
      add(plain[i], editing[i], 0);
      add(ctrl[i], editing[i], VTERM_MOD_CTRL);
      add(alt[i], editing[i], VTERM_MOD_ALT);
    }
    // Each block of ten codes starts one above its base: F1 is 3Bh, 54h with Shift, 5Eh with Ctrl
    // and 68h with Alt.
    for (int f = 1; f <= 10; ++f) {
      add(static_cast<uint8_t>(0x3A + f), Function(f), 0);
      add(static_cast<uint8_t>(0x53 + f), Function(f), VTERM_MOD_SHIFT);
      add(static_cast<uint8_t>(0x5D + f), Function(f), VTERM_MOD_CTRL);
      add(static_cast<uint8_t>(0x67 + f), Function(f), VTERM_MOD_ALT);
    }
    // F11 and F12 lie apart from the first ten, in pairs: F11 is 85h and F12 86h, then 87h and 88h
    // with Shift, and so on.
    for (int f = 11; f <= 12; ++f) {
      add(static_cast<uint8_t>(0x85 + f - 11), Function(f), 0);
      add(static_cast<uint8_t>(0x87 + f - 11), Function(f), VTERM_MOD_SHIFT);
      add(static_cast<uint8_t>(0x89 + f - 11), Function(f), VTERM_MOD_CTRL);
      add(static_cast<uint8_t>(0x8B + f - 11), Function(f), VTERM_MOD_ALT);
    }
    add(0x0F, VTERM_KEY_TAB, VTERM_MOD_SHIFT);  // Shift-Tab
    add(0x94, VTERM_KEY_TAB, VTERM_MOD_CTRL);
    add(0xA5, VTERM_KEY_TAB, VTERM_MOD_ALT);
    add(0x01, VTERM_KEY_ESCAPE, VTERM_MOD_ALT);
    add(0x0E, VTERM_KEY_BACKSPACE, VTERM_MOD_ALT);
    add(0x1C, VTERM_KEY_ENTER, VTERM_MOD_ALT);
    return k;
  }();
  return keys;
}

// The letters and digits of the Alt-key codes (Alt-Q 10h ... Alt-M 32h,
// Alt-1 78h ... Alt-= 83h); 0 where a code has none.
char AltCharacter(uint8_t scan) {
  static constexpr std::string_view kRow1 = "qwertyuiop[]";   // 10h-1Bh
  static constexpr std::string_view kRow2 = "asdfghjkl;'`";   // 1Eh-29h
  static constexpr std::string_view kRow3 = "\\zxcvbnm,./";   // 2Bh-35h
  static constexpr std::string_view kDigits = "1234567890-="; // 78h-83h
  // The bounds come from the string lengths, so the gaps between rows, such as 1Ch and 1Dh, fall
  // through to 0. Scan 1Eh gives index 0 of the second row, 'a'.
  if (scan >= 0x10 && scan < 0x10 + kRow1.size()) return kRow1[scan - 0x10];
  if (scan >= 0x1E && scan < 0x1E + kRow2.size()) return kRow2[scan - 0x1E];
  if (scan >= 0x2B && scan < 0x2B + kRow3.size()) return kRow3[scan - 0x2B];
  if (scan >= 0x78 && scan < 0x78 + kDigits.size()) return kDigits[scan - 0x78];
  return 0;
}

// Or-ing enum values gives an int, which needs the cast back.
VTermModifier With(VTermModifier a, int b) { return static_cast<VTermModifier>(a | b); }

bool ShiftHeld(uint8_t flags) { return (flags & (pc::bda::kLeftShift | pc::bda::kRightShift)) != 0; }

// A key that brings a character: the control keys by name, the rest as
// characters (code page 437 bytes as their Unicode glyphs).
XtermKey CharacterKey(uint8_t scan, uint8_t character, uint8_t flags) {
  // Only Tab needs the flag here, since its character is 09h; for letters and signs the character
  // already reflects Shift.
  bool shift = ShiftHeld(flags);
  switch (character) {
    // 1Ch is the main Enter key and E0h the keypad's. Another scan code with 0Dh comes from a Ctrl
    // combination.
    case 0x0D: return {VTERM_KEY_ENTER, 0, scan == 0x1C || scan == 0xE0 ? VTERM_MOD_NONE : VTERM_MOD_CTRL};
    case 0x0A: return {VTERM_KEY_ENTER, 0, VTERM_MOD_CTRL};
    case 0x09: return {VTERM_KEY_TAB, 0, shift ? VTERM_MOD_SHIFT : VTERM_MOD_NONE};
    case 0x1B: return {VTERM_KEY_ESCAPE, 0, VTERM_MOD_NONE};
    // The scan code tells the Backspace key from Ctrl-H, which brings the same character 08h and
    // is passed on as that control code.
    case 0x08: return scan == 0x0E ? XtermKey{VTERM_KEY_BACKSPACE, 0, VTERM_MOD_NONE} : XtermKey{VTERM_KEY_NONE, 8};
    case 0x7F: return scan == 0x0E ? XtermKey{VTERM_KEY_BACKSPACE, 0, VTERM_MOD_CTRL} : XtermKey{VTERM_KEY_NONE, 0x7F};
    default: break;
  }
  if (character < 0x20) return {VTERM_KEY_NONE, character};  // Ctrl-letter: the control code itself
  return {VTERM_KEY_NONE, character < 0x80 ? character : pc::cp437Glyph(character)};
}

}  // namespace

std::optional<XtermKey> XtermKeyFor(uint16_t biosKey, uint8_t shiftFlags) {
  uint8_t scan = static_cast<uint8_t>(biosKey >> 8);
  uint8_t character = static_cast<uint8_t>(biosKey & 0xFF);
  // The grey Left key arrives as 4BE0h and has to be looked up by its scan code 4Bh. With scan
  // code 0, E0h is a typed character of code page 437 and is kept.
  if (character == kEnhancedKeyPrefix && scan != 0) character = 0;
  if (character != 0) return CharacterKey(scan, character, shiftFlags);
  // This key has neither a character nor a table entry, so it is answered before the lookup, which
  // would find nothing.
  if (scan == 0x03) return XtermKey{VTERM_KEY_NONE, 0};  // Ctrl-@: the NUL byte
  for (const ScanKey& k : ScanKeys()) {
    if (k.scan != scan || k.key == VTERM_KEY_NONE) continue;
    // Ctrl-Left has one code with or without Shift, so the flag is merged in: 73h with Shift held
    // gives Ctrl and Shift together. Where the table already says Shift, the or changes nothing.
    int shift = ShiftHeld(shiftFlags) ? VTERM_MOD_SHIFT : 0;
    return XtermKey{k.key, 0, With(k.modifiers, shift)};
  }
  if (char c = AltCharacter(scan)) {
    // Shift on a letter goes into the character, not the modifiers: 1000h gives Alt with 'q', or
    // Alt with 'Q' while Shift is held.
    uint32_t shown = ShiftHeld(shiftFlags) && c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 'A') : c;
    return XtermKey{VTERM_KEY_NONE, shown, VTERM_MOD_ALT};
  }
  return std::nullopt;
}

}  // namespace foreground
