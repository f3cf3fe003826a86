/*
 * Turns one piece of terminal input (a character, an ncurses key code or a terminfo capability
 * name) into a KeyStroke, and a KeyStroke into the bytes a PC keyboard would send. Characters are
 * looked up by index in a US layout table, control characters by a switch. A capability name is
 * first turned into an ncurses code where it has one, so both kinds of input end in the same
 * lookup; modified cursor keys are read from the name itself. Input that matches nothing gives
 * nullopt. The tables are constant and no call depends on an earlier one.
 */
#include "host/keys.hpp"

#include <curses.h>

#include <array>
#include <string_view>

namespace host {

namespace {

// Make codes are below 80h; OR-ing kBreak into one gives its break code, so Esc is 01h down and
// 81h up.
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C;
constexpr uint8_t kCtrlMake = 0x1D, kShiftMake = 0x2A, kAltMake = 0x38, kBreak = 0x80;
// The cursor keys have the codes of the numeric keypad. scanCodesFor sends them as single bytes,
// with no E0h prefix.
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kCentre = 0x4C, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
// F1 to F10 run without a gap from 3Bh to 44h, so functionKey can add an offset to kF1. F11 lies
// apart from them and needs its own constant.
constexpr uint8_t kF1 = 0x3B, kF11 = 0x57;
// Terminals keep Print Screen for themselves, so F12 stands for the PC's
// PrtSc key (keypad *, scan code 37h): Ctrl-F12 is Ctrl-PrtSc. The BIOS
// keyboard reads the programs use never return F11 or F12 anyway.
constexpr uint8_t kPrtSc = 0x37;

// The US keyboard: for each printable character, its key and whether Shift
// is held to type it. Index is the character minus 20h.
struct CharacterKey {
  uint8_t scanCode;
  bool shift;
};

// The position is the meaning: an entry added or dropped in the middle shifts every character
// after it. 'A' is 41h - 20h = 33, the entry {0x1E, true}; 'a' is entry 65, the same key without
// Shift.
constexpr std::array<CharacterKey, 95> kPrintable{{
    {0x39, false}, {0x02, true},  {0x28, true},  {0x04, true},  {0x05, true},  {0x06, true},   // space ! " # $ %
    {0x08, true},  {0x28, false}, {0x0A, true},  {0x0B, true},  {0x09, true},  {0x0D, true},   // & ' ( ) * +
    {0x33, false}, {0x0C, false}, {0x34, false}, {0x35, false},                                // , - . /
    {0x0B, false}, {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false},                 // 0-4
    {0x06, false}, {0x07, false}, {0x08, false}, {0x09, false}, {0x0A, false},                 // 5-9
    {0x27, true},  {0x27, false}, {0x33, true},  {0x0D, false}, {0x34, true},  {0x35, true},   // : ; < = > ?
    {0x03, true},                                                                              // @
    {0x1E, true},  {0x30, true},  {0x2E, true},  {0x20, true},  {0x12, true},  {0x21, true},   // A-F
    {0x22, true},  {0x23, true},  {0x17, true},  {0x24, true},  {0x25, true},  {0x26, true},   // G-L
    {0x32, true},  {0x31, true},  {0x18, true},  {0x19, true},  {0x10, true},  {0x13, true},   // M-R
    {0x1F, true},  {0x14, true},  {0x16, true},  {0x2F, true},  {0x11, true},  {0x2D, true},   // S-X
    {0x15, true},  {0x2C, true},                                                               // Y Z
    {0x1A, false}, {0x2B, false}, {0x1B, false}, {0x07, true},  {0x0C, true},  {0x29, false},  // [ \ ] ^ _ `
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false},  // a-f
    {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},  // g-l
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false},  // m-r
    {0x1F, false}, {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false},  // s-x
    {0x15, false}, {0x2C, false},                                                              // y z
    {0x1A, true},  {0x2B, true},  {0x1B, true},  {0x29, true},                                 // { | } ~
}};

// The switch runs before the Ctrl-letter range, so codes that are both keep the meaning of the
// key: 08h is Backspace and not Ctrl-H, 09h Tab and not Ctrl-I, 0Ah and 0Dh Enter and not Ctrl-J
// or Ctrl-M.
std::optional<KeyStroke> controlCharacter(uint32_t c) {
  switch (c) {
    // Terminals differ in which of the two the Backspace key sends.
    case 0x08: case 0x7F: return KeyStroke{kBackspace, 0};
    case 0x09: return KeyStroke{kTab, 0};
    case 0x0A: case 0x0D: return KeyStroke{kEnter, 0};
    case 0x1B: return KeyStroke{kEsc, 0};
    case 0x00: return KeyStroke{0x03, kCtrl};  // Ctrl-@ is Ctrl-2
    case 0x1C: return KeyStroke{0x2B, kCtrl};  // Ctrl-backslash
    case 0x1D: return KeyStroke{0x1B, kCtrl};  // Ctrl-]
    case 0x1E: return KeyStroke{0x07, kCtrl};  // Ctrl-^ is Ctrl-6
    case 0x1F: return KeyStroke{0x0C, kCtrl};  // Ctrl-_ is Ctrl-minus
    default: break;
  }
  // Ctrl-C arrives as 3: 'a' + 3 - 1 is 'c', whose entry gives 2Eh. The lower-case entries are
  // used, and only their scan code, so no Shift is added.
  if (c >= 0x01 && c <= 0x1A) return KeyStroke{kPrintable['a' + c - 1 - 0x20].scanCode, kCtrl};
  return std::nullopt;
}

struct NamedKey {
  int code;
  KeyStroke stroke;
};

// Searched from the front by code. Function keys are not listed, as functionKey computes them. The
// keypad corners (KEY_A1, KEY_A3, KEY_C1, KEY_C3) give the same strokes as Home, PgUp, End and
// PgDn.
const std::array kCursesKeys{
    NamedKey{KEY_UP, {kUp, 0}},         NamedKey{KEY_DOWN, {kDown, 0}},
    NamedKey{KEY_LEFT, {kLeft, 0}},     NamedKey{KEY_RIGHT, {kRight, 0}},
    NamedKey{KEY_HOME, {kHome, 0}},     NamedKey{KEY_END, {kEnd, 0}},
    NamedKey{KEY_PPAGE, {kPgUp, 0}},    NamedKey{KEY_NPAGE, {kPgDn, 0}},
    NamedKey{KEY_IC, {kIns, 0}},        NamedKey{KEY_DC, {kDel, 0}},
    NamedKey{KEY_A1, {kHome, 0}},       NamedKey{KEY_A3, {kPgUp, 0}},
    NamedKey{KEY_B2, {kCentre, 0}},     NamedKey{KEY_C1, {kEnd, 0}},
    NamedKey{KEY_C3, {kPgDn, 0}},       NamedKey{KEY_BACKSPACE, {kBackspace, 0}},
    NamedKey{KEY_ENTER, {kEnter, 0}},   NamedKey{KEY_BTAB, {kTab, kShift}},
    NamedKey{KEY_PRINT, {kPrtSc, 0}},
    NamedKey{KEY_SR, {kUp, kShift}},    NamedKey{KEY_SF, {kDown, kShift}},
    NamedKey{KEY_SLEFT, {kLeft, kShift}}, NamedKey{KEY_SRIGHT, {kRight, kShift}},
    NamedKey{KEY_SHOME, {kHome, kShift}}, NamedKey{KEY_SEND, {kEnd, kShift}},
    NamedKey{KEY_SPREVIOUS, {kPgUp, kShift}}, NamedKey{KEY_SNEXT, {kPgDn, kShift}},
    NamedKey{KEY_SIC, {kIns, kShift}},  NamedKey{KEY_SDC, {kDel, kShift}},
};

// The capabilities of the keys above, by their terminfo names.
struct CapabilityKey {
  // Compared exactly, and case matters: "kend" is End, "kEND" is Shift-End.
  std::string_view name;
  int code;
};

// Each code here also has an entry in kCursesKeys, which supplies the stroke; a new capability
// needs a line in both tables.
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
  // One or two digits may follow "kf". The result 0 means "no function key" and cannot be confused
  // with kf0, since KEY_F(0) is not zero.
  if (name.size() < 3 || name.size() > 4 || !name.starts_with("kf")) return 0;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return KEY_F(n);
}

// terminfo's names of the modified cursor keys: "kUP5" is Up with the xterm
// modifier parameter 5 (one more than the bits Shift 1, Alt 2, Ctrl 4).
struct ExtendedKeyName {
  std::string_view prefix;
  uint8_t scanCode;
};

// The order is free: extendedKey compares the length as well, so no prefix can match in place of
// another.
constexpr std::array kExtendedNames{
    ExtendedKeyName{"kUP", kUp},     ExtendedKeyName{"kDN", kDown},   ExtendedKeyName{"kLFT", kLeft},
    ExtendedKeyName{"kRIT", kRight}, ExtendedKeyName{"kHOM", kHome},  ExtendedKeyName{"kEND", kEnd},
    ExtendedKeyName{"kPRV", kPgUp},  ExtendedKeyName{"kNXT", kPgDn},  ExtendedKeyName{"kIC", kIns},
    ExtendedKeyName{"kDC", kDel},
};

std::optional<KeyStroke> extendedKey(std::string_view name) {
  for (const ExtendedKeyName& e : kExtendedNames) {
    // Exactly one character must follow the prefix: "kUP" alone and "kUP10" are passed over.
    if (name.size() != e.prefix.size() + 1 || !name.starts_with(e.prefix)) continue;
    char digit = name.back();
    // A parameter of 1 would mean no modifier, and 8 is all three of them (7 + 1).
    if (digit < '2' || digit > '8') return std::nullopt;
    // Works because Modifier uses xterm's bits: '6' - '1' is 5, kShift | kCtrl. Other values in
    // that enum would need a mapping here.
    return KeyStroke{e.scanCode, static_cast<uint8_t>(digit - '1')};
  }
  return std::nullopt;
}

// KEY_F(1)..KEY_F(63) come in groups of twelve: plain, Shift, Ctrl,
// Ctrl-Shift, Alt, Alt-Shift (as xterm's terminfo numbers them).
std::optional<KeyStroke> functionKey(int n) {
  // The index is the group number, so the order must stay that of the terminfo numbering.
  constexpr std::array<uint8_t, 6> kGroups{0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
  if (n < 1 || n > 12 * static_cast<int>(kGroups.size())) return std::nullopt;
  int key = (n - 1) % 12;
  // Positions 0 to 9 are F1 to F10, 10 is F11 and 11, the F12 position, is PrtSc.
  uint8_t scan = static_cast<uint8_t>(key < 10 ? kF1 + key : key == 10 ? kF11 : kPrtSc);
  // For n = 37, 36 % 12 = 0 gives F1 and 36 / 12 = 3 gives Ctrl-Shift.
  return KeyStroke{scan, kGroups[static_cast<size_t>((n - 1) / 12)]};
}

}  // namespace

std::optional<KeyStroke> keyStrokeForCharacter(uint32_t character) {
  // The bounds keep the index within the 95 entries; 7Fh is left out and reaches controlCharacter
  // as Backspace.
  if (character >= 0x20 && character < 0x7F) {
    const CharacterKey& k = kPrintable[character - 0x20];
    return KeyStroke{k.scanCode, static_cast<uint8_t>(k.shift ? kShift : 0)};
  }
  return controlCharacter(character);
}

std::optional<KeyStroke> keyStrokeForKeyCode(int code, const std::string& keyName) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return functionKey(code - KEY_F0);
  for (const NamedKey& k : kCursesKeys)
    if (k.code == code) return k.stroke;
  // Last resort by name: ncurses hands out the codes of extended keys at run time, so no table can
  // list them.
  return extendedKey(keyName);
}

std::optional<KeyStroke> keyStrokeForCapability(const std::string& name) {
  for (const CapabilityKey& k : kCapabilityKeys)
    if (k.name == name) return keyStrokeForKeyCode(k.code, name);
  // Names such as "kUP5" fail both lookups and are left to extendedKey.
  if (int code = functionKeyCode(name)) return keyStrokeForKeyCode(code, name);
  return extendedKey(name);
}

// Ctrl-Shift-F1 gives 1D 2A 3B BB AA 9D. Each modifier pressed is also released, or the emulated
// keyboard would go on holding it for the keys that follow.
std::vector<uint8_t> scanCodesFor(const KeyStroke& s) {
  std::vector<uint8_t> codes;
  if (s.modifiers & kCtrl) codes.push_back(kCtrlMake);
  if (s.modifiers & kShift) codes.push_back(kShiftMake);
  if (s.modifiers & kAlt) codes.push_back(kAltMake);
  codes.push_back(s.scanCode);
  codes.push_back(s.scanCode | kBreak);
  if (s.modifiers & kAlt) codes.push_back(kAltMake | kBreak);
  if (s.modifiers & kShift) codes.push_back(kShiftMake | kBreak);
  if (s.modifiers & kCtrl) codes.push_back(kCtrlMake | kBreak);
  return codes;
}

}  // namespace host
