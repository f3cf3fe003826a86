#pragma once
// Keys read from the terminal as the PC keyboard would send them: make and
// break scan codes (set 1), with the modifiers' makes and breaks around them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

enum Modifier : uint8_t { kShift = 1, kAlt = 2, kCtrl = 4 };

// One key pressed with the modifiers held.
struct KeyStroke {
  uint8_t scanCode = 0;
  uint8_t modifiers = 0;
  bool operator==(const KeyStroke&) const = default;
};

// A character the terminal sent: printable ASCII, or a control character
// (Enter, Tab, Backspace, Esc, Ctrl-letter). None for other characters.
std::optional<KeyStroke> keyStrokeForCharacter(uint32_t character);

// A key by its ncurses key code (KEY_UP, KEY_F(37), KEY_BTAB ...). keyName is
// what ncurses' keyname() says of it; it names the modified keys that
// terminfo extensions describe ("kUP5" is Ctrl-Up). None for keys a PC
// keyboard does not have.
std::optional<KeyStroke> keyStrokeForKeyCode(int code, const std::string& keyName);

// A key by the name of its terminfo capability ("kcuu1" is Up, "kf37"
// Ctrl-Shift-F1, "kUP5" Ctrl-Up). None for keys a PC keyboard does not have.
std::optional<KeyStroke> keyStrokeForCapability(const std::string& name);

// The scan codes that type the stroke: Ctrl, Shift and Alt makes, the key's
// make and break, then the modifiers' breaks in reverse order.
std::vector<uint8_t> scanCodesFor(const KeyStroke& stroke);

// The scan codes that enter a byte of code page 437 as DOS has a character
// without a key of its own typed: Alt held while its code is typed on the
// keypad (the BIOS stores it when Alt goes up).
std::vector<uint8_t> altKeypadEntry(uint8_t byte);

}  // namespace host
