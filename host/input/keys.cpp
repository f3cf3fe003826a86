#include "host/input/keys.hpp"

#include <curses.h>

#include <array>
#include <string_view>

#include "pc/keyboard/keys.hpp"

namespace host {

namespace {

namespace keys = pc::keys;

KeyStroke strokeOf(const keys::KeyRow& k, char c) {
  return KeyStroke{k.scanCode, static_cast<uint8_t>(k.character != c ? kShift : 0)};
}

// Enter, Tab, Backspace and Esc by their control characters; any other
// control character is Ctrl with the key of the character 40h above it
// (Ctrl-A is 01h, Ctrl-@ 00h, Ctrl-_ 1Fh).
std::optional<KeyStroke> controlCharacter(uint32_t c) {
  switch (c) {
    case 0x08: case 0x7F: return KeyStroke{keys::kBackspace, 0};
    case 0x09: return KeyStroke{keys::kTab, 0};
    case 0x0A: case 0x0D: return KeyStroke{keys::kEnter, 0};
    case 0x1B: return KeyStroke{keys::kEsc, 0};
    default: break;
  }
  if (c >= 0x20) return std::nullopt;
  return KeyStroke{keys::scanCodeTyping(static_cast<char>(c + 0x40)), kCtrl};
}

// The ncurses key codes of the capabilities, by their terminfo names.
struct CapabilityKey {
  std::string_view name;
  int code;
};

constexpr std::array kCapabilityKeys{
    CapabilityKey{"kcuu1", KEY_UP},    CapabilityKey{"kcud1", KEY_DOWN},      CapabilityKey{"kcub1", KEY_LEFT},
    CapabilityKey{"kcuf1", KEY_RIGHT}, CapabilityKey{"khome", KEY_HOME},      CapabilityKey{"kend", KEY_END},
    CapabilityKey{"kpp", KEY_PPAGE},   CapabilityKey{"knp", KEY_NPAGE},       CapabilityKey{"kich1", KEY_IC},
    CapabilityKey{"kdch1", KEY_DC},    CapabilityKey{"ka1", KEY_A1},          CapabilityKey{"ka3", KEY_A3},
    CapabilityKey{"kb2", KEY_B2},      CapabilityKey{"kc1", KEY_C1},          CapabilityKey{"kc3", KEY_C3},
    CapabilityKey{"kbs", KEY_BACKSPACE}, CapabilityKey{"kent", KEY_ENTER},    CapabilityKey{"kcbt", KEY_BTAB},
    CapabilityKey{"kprt", KEY_PRINT},  CapabilityKey{"kri", KEY_SR},          CapabilityKey{"kind", KEY_SF},
    CapabilityKey{"kLFT", KEY_SLEFT},  CapabilityKey{"kRIT", KEY_SRIGHT},     CapabilityKey{"kHOM", KEY_SHOME},
    CapabilityKey{"kEND", KEY_SEND},   CapabilityKey{"kPRV", KEY_SPREVIOUS},  CapabilityKey{"kNXT", KEY_SNEXT},
    CapabilityKey{"kIC", KEY_SIC},     CapabilityKey{"kDC", KEY_SDC},
};

// kf0..kf63 as ncurses numbers them.
int functionKeyCode(std::string_view name) {
  if (name.size() < 3 || name.size() > 4 || !name.starts_with("kf")) return 0;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return KEY_F(n);
}

// A key alone or with Shift by its capability ("kcuu1", "ka1", "kri").
std::optional<KeyStroke> namedKey(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const keys::KeyRow& k : keys::kKeyRows) {
    const keys::TerminalNames& t = k.terminal;
    if (name == t.alone || name == t.keypad) return KeyStroke{k.scanCode, 0};
    if (name == t.shifted) return KeyStroke{k.scanCode, kShift};
  }
  return std::nullopt;
}

// terminfo's names of the modified keys: "kUP5" is Up with the xterm
// modifier parameter 5 (one more than the bits Shift 1, Alt 2, Ctrl 4).
std::optional<KeyStroke> extendedKey(std::string_view name) {
  for (const keys::KeyRow& k : keys::kKeyRows) {
    std::string_view prefix = k.terminal.modified;
    if (prefix.empty() || name.size() != prefix.size() + 1 || !name.starts_with(prefix)) continue;
    char digit = name.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    return KeyStroke{k.scanCode, static_cast<uint8_t>(digit - '1')};
  }
  return std::nullopt;
}

// KEY_F(1)..KEY_F(63) come in groups of twelve: plain, Shift, Ctrl,
// Ctrl-Shift, Alt, Alt-Shift (as xterm's terminfo numbers them).
std::optional<KeyStroke> functionKey(int n) {
  constexpr std::array<uint8_t, 6> kGroups{0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
  if (n < 1 || n > 12 * static_cast<int>(kGroups.size())) return std::nullopt;
  int number = (n - 1) % 12 + 1;
  for (const keys::KeyRow& k : keys::kKeyRows)
    if (k.terminal.function == number) return KeyStroke{k.scanCode, kGroups[static_cast<size_t>((n - 1) / 12)]};
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> keyStrokeForCharacter(uint32_t character) {
  if (character >= 0x20 && character < 0x7F) {
    auto c = static_cast<char>(character);
    return strokeOf(*keys::rowTyping(c), c);
  }
  return controlCharacter(character);
}

std::optional<KeyStroke> keyStrokeForKeyCode(int code, const std::string& keyName) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return functionKey(code - KEY_F0);
  for (const CapabilityKey& k : kCapabilityKeys)
    if (k.code == code) return namedKey(k.name);
  return extendedKey(keyName);
}

std::optional<KeyStroke> keyStrokeForCapability(const std::string& name) {
  if (std::optional<KeyStroke> key = namedKey(name)) return key;
  if (int code = functionKeyCode(name)) return keyStrokeForKeyCode(code, name);
  return extendedKey(name);
}

std::vector<uint8_t> scanCodesFor(const KeyStroke& s) {
  std::vector<uint8_t> codes;
  if (s.modifiers & kCtrl) codes.push_back(keys::kCtrl);
  if (s.modifiers & kShift) codes.push_back(keys::kLeftShift);
  if (s.modifiers & kAlt) codes.push_back(keys::kAlt);
  // A terminal's arrows and editing keys are the grey keys: their codes come after the grey prefix.
  bool grey = keys::isGreyScanCode(s.scanCode);
  for (uint8_t code : {s.scanCode, static_cast<uint8_t>(s.scanCode | keys::kBreak)}) {
    if (grey) codes.push_back(keys::kGreyPrefix);
    codes.push_back(code);
  }
  if (s.modifiers & kAlt) codes.push_back(keys::kAlt | keys::kBreak);
  if (s.modifiers & kShift) codes.push_back(keys::kLeftShift | keys::kBreak);
  if (s.modifiers & kCtrl) codes.push_back(keys::kCtrl | keys::kBreak);
  return codes;
}

std::vector<uint8_t> altKeypadEntry(uint8_t byte) {
  // The keypad's keys by the digit each types.
  constexpr std::array<uint8_t, 10> kKeypadDigits{keys::kIns, keys::kEnd, keys::kDown, keys::kPgDn, keys::kLeft,
                                                  keys::kKeypadCentre, keys::kRight, keys::kHome, keys::kUp, keys::kPgUp};
  std::vector<uint8_t> codes{keys::kAlt};
  for (int place : {100, 10, 1}) {
    uint8_t digit = kKeypadDigits[static_cast<size_t>(byte / place % 10)];
    codes.push_back(digit);
    codes.push_back(digit | keys::kBreak);
  }
  codes.push_back(keys::kAlt | keys::kBreak);
  return codes;
}

}  // namespace host
