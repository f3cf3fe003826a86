#include "host/foreground/xterm_keys.hpp"

#include <array>
#include <string_view>

#include "pc/bios/data_area.hpp"
#include "pc/bios/keyboard_layout.hpp"
#include "pc/keyboard/keys.hpp"
#include "pc/script/cp437.hpp"

namespace foreground {

namespace {

namespace keys = pc::keys;

constexpr uint8_t kEnhancedKeyPrefix = 0xE0;  // the character of the grey keys from function 10h
constexpr uint8_t kKeypadEnterCode = 0xE0;    // the code of the keypad's Enter from function 10h
// The enhanced keyboard's grey editing keys with Alt: their make code plus
// 50h (Alt-Home 97h).
constexpr uint8_t kGreyKeyWithAlt = 0x50;

VTermKey VTermKeyOf(keys::XtermKey k) {
  using X = keys::XtermKey;
  switch (k) {
    case X::None: return VTERM_KEY_NONE;
    case X::Enter: return VTERM_KEY_ENTER;
    case X::Tab: return VTERM_KEY_TAB;
    case X::Backspace: return VTERM_KEY_BACKSPACE;
    case X::Escape: return VTERM_KEY_ESCAPE;
    case X::Up: return VTERM_KEY_UP;
    case X::Down: return VTERM_KEY_DOWN;
    case X::Left: return VTERM_KEY_LEFT;
    case X::Right: return VTERM_KEY_RIGHT;
    case X::Home: return VTERM_KEY_HOME;
    case X::End: return VTERM_KEY_END;
    case X::PageUp: return VTERM_KEY_PAGEUP;
    case X::PageDown: return VTERM_KEY_PAGEDOWN;
    case X::Insert: return VTERM_KEY_INS;
    case X::Delete: return VTERM_KEY_DEL;
    default: break;
  }
  int number = static_cast<int>(k) - static_cast<int>(X::F1) + 1;
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(number));
}

bool IsGreyEditingKey(keys::XtermKey k) { return k >= keys::XtermKey::Up && k <= keys::XtermKey::Delete; }

// What a BIOS code without a character stands for: an xterm key with the
// modifiers the code itself says were held, or a character with Alt.
struct BiosCode {
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier modifiers = VTERM_MOD_NONE;
  char altCharacter = 0;
};

// The shift states the BIOS gives codes of their own, with the modifiers an
// xterm sends for them.
struct ShiftState {
  uint8_t flags;
  VTermModifier modifiers;
};
constexpr ShiftState kShiftStates[] = {{0, VTERM_MOD_NONE},
                                       {pc::bda::kLeftShift, VTERM_MOD_SHIFT},
                                       {pc::bda::kCtrl, VTERM_MOD_CTRL},
                                       {pc::bda::kAlt, VTERM_MOD_ALT}};

// The code a key stores in a shift state when it stores no character; 0
// when it stores one, or nothing.
uint8_t CodeWithoutCharacter(uint8_t scan, uint8_t flags) {
  uint16_t word = pc::translateKey(scan, flags);
  uint8_t character = word & 0xFF;
  bool noCharacter = character == 0 || character == pc::kEnhancedOnly;
  return noCharacter ? static_cast<uint8_t>(word >> 8) : 0;
}

// Every code of the keyboard's table that brings no character, by the code.
const std::array<BiosCode, 256>& BiosCodes() {
  static const std::array<BiosCode, 256> codes = [] {
    std::array<BiosCode, 256> c{};
    for (const keys::KeyRow& k : keys::kKeyRows) {
      if (k.xterm != keys::XtermKey::None) {
        VTermKey key = VTermKeyOf(k.xterm);
        for (const ShiftState& s : kShiftStates)
          if (uint8_t code = CodeWithoutCharacter(k.scanCode, s.flags)) c[code] = {key, s.modifiers};
        if (IsGreyEditingKey(k.xterm)) c[k.scanCode + kGreyKeyWithAlt] = {key, VTERM_MOD_ALT};
      } else if (k.character != 0) {
        if (uint8_t code = CodeWithoutCharacter(k.scanCode, pc::bda::kAlt)) c[code].altCharacter = k.character;
      }
    }
    return c;
  }();
  return codes;
}

// Or-ing enum values gives an int, which needs the cast back.
VTermModifier With(VTermModifier a, int b) { return static_cast<VTermModifier>(a | b); }

bool ShiftHeld(uint8_t flags) { return (flags & (pc::bda::kLeftShift | pc::bda::kRightShift)) != 0; }

// A key that brings a character: the control keys by name, the rest as
// characters (code page 437 bytes as their Unicode glyphs).
XtermKey CharacterKey(uint8_t scan, uint8_t character, uint8_t flags) {
  bool shift = ShiftHeld(flags);
  bool enterKey = scan == keys::kEnter || scan == kKeypadEnterCode;
  bool backspaceKey = scan == keys::kBackspace;
  switch (character) {
    case 0x0D: return {VTERM_KEY_ENTER, 0, enterKey ? VTERM_MOD_NONE : VTERM_MOD_CTRL};
    case 0x0A: return {VTERM_KEY_ENTER, 0, VTERM_MOD_CTRL};
    case 0x09: return {VTERM_KEY_TAB, 0, shift ? VTERM_MOD_SHIFT : VTERM_MOD_NONE};
    case 0x1B: return {VTERM_KEY_ESCAPE, 0, VTERM_MOD_NONE};
    case 0x08: return backspaceKey ? XtermKey{VTERM_KEY_BACKSPACE, 0, VTERM_MOD_NONE} : XtermKey{VTERM_KEY_NONE, 8};
    case 0x7F: return backspaceKey ? XtermKey{VTERM_KEY_BACKSPACE, 0, VTERM_MOD_CTRL} : XtermKey{VTERM_KEY_NONE, 0x7F};
    default: break;
  }
  if (character < 0x20) return {VTERM_KEY_NONE, character};  // Ctrl-letter: the control code itself
  return {VTERM_KEY_NONE, character < 0x80 ? character : pc::cp437Glyph(character)};
}

}  // namespace

std::optional<XtermKey> XtermKeyFor(uint16_t biosKey, uint8_t shiftFlags) {
  uint8_t scan = static_cast<uint8_t>(biosKey >> 8);
  uint8_t character = static_cast<uint8_t>(biosKey & 0xFF);
  if (character == kEnhancedKeyPrefix && scan != 0) character = 0;
  if (character != 0) return CharacterKey(scan, character, shiftFlags);
  if (scan == keys::scanCodeTyping('@')) return XtermKey{VTERM_KEY_NONE, 0};  // Ctrl-@: the NUL byte
  const BiosCode& code = BiosCodes()[scan];
  if (code.key != VTERM_KEY_NONE) {
    int shift = ShiftHeld(shiftFlags) ? VTERM_MOD_SHIFT : 0;
    return XtermKey{code.key, 0, With(code.modifiers, shift)};
  }
  if (char c = code.altCharacter) {
    uint32_t shown = ShiftHeld(shiftFlags) && c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 'A') : c;
    return XtermKey{VTERM_KEY_NONE, shown, VTERM_MOD_ALT};
  }
  return std::nullopt;
}

}  // namespace foreground
