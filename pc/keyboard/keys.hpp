#pragma once
// The keys of the PC's US keyboard, one row each: its make code, how a key
// script writes it, the characters it types, the terminfo capabilities a
// terminal reports it by and the xterm key a Linux child is sent for it.
// The key scripts, the BIOS layout, the terminal's key decoding and the
// child's keys all read their keys here.
#include <array>
#include <cstdint>
#include <string_view>

namespace pc::keys {

// Make codes (scan code set 1) of the keys that code names; a key's break
// code is its make code with kBreak set.
constexpr uint8_t kBreak = 0x80;
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C;
constexpr uint8_t kCtrl = 0x1D, kLeftShift = 0x2A, kRightShift = 0x36, kAlt = 0x38;
constexpr uint8_t kPrtSc = 0x37;  // the keypad-* key, PrtSc with Shift
constexpr uint8_t kSpace = 0x39, kCapsLock = 0x3A, kNumLock = 0x45, kScrollLock = 0x46;
constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
constexpr uint8_t kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kKeypadMinus = 0x4A;
constexpr uint8_t kLeft = 0x4B, kKeypadCentre = 0x4C, kRight = 0x4D, kKeypadPlus = 0x4E;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;

// The code an enhanced keyboard sends before the make and break codes of
// its grey keys, telling them from the keypad's keys of the same codes.
constexpr uint8_t kGreyPrefix = 0xE0;

// The key of an xterm a PC key is sent as, when it brings no character.
// Up to Delete are the editing keys, which the enhanced keyboard has as
// grey keys of their own beside the keypad.
enum class XtermKey : uint8_t {
  None, Enter, Tab, Backspace, Escape,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The keys a terminal sends as SS3 x in application cursor mode and as
// CSI x otherwise.
constexpr bool isCursorKey(XtermKey k) {
  return k == XtermKey::Up || k == XtermKey::Down || k == XtermKey::Left || k == XtermKey::Right ||
         k == XtermKey::Home || k == XtermKey::End;
}

// The grey editing keys: a terminal's arrows, Home, End, PgUp, PgDn, Ins and
// Del are these, not the keypad's.
constexpr bool isGreyKey(XtermKey k) { return k >= XtermKey::Up && k <= XtermKey::Delete; }

// The terminfo capabilities that report a key.
struct TerminalNames {
  std::string_view alone{};     // the key alone ("kcuu1")
  std::string_view keypad{};    // the same key on the keypad, where terminfo tells it apart ("ka1")
  std::string_view shifted{};   // with Shift ("kri")
  std::string_view modified{};  // with modifiers: the name before xterm's modifier digit ("kUP" of kUP5)
  int function = 0;             // kfN of the key alone; kf(N+12) ... with modifiers. Terminals keep
                                // Print Screen for themselves, so their F12 stands for PrtSc
                                // (Ctrl-F12 is Ctrl-PrtSc): the BIOS reads the programs use
                                // never return F11 or F12 anyway.
};

struct KeyRow {
  uint8_t scanCode = 0;
  std::string_view scriptName{};    // the key's name in key scripts; empty: written by its character
  std::string_view scriptPrefix{};  // a modifier's prefix in key scripts ("C-")
  char character = 0;               // what it types alone and with Shift; 0: no character
  char shifted = 0;
  TerminalNames terminal{};
  XtermKey xterm = XtermKey::None;
};

// The kinds of row: a key with a script name, a function key, a modifier
// with its script prefix, a character key, and a key scripts do not name.
namespace rows {

constexpr KeyRow named(uint8_t scan, std::string_view name, TerminalNames terminal, XtermKey xterm) {
  return {scan, name, {}, 0, 0, terminal, xterm};
}
constexpr KeyRow function(uint8_t scan, std::string_view name, int number, XtermKey xterm) {
  return {scan, name, {}, 0, 0, {.function = number}, xterm};
}
constexpr KeyRow modifier(uint8_t scan, std::string_view prefix) {
  return {scan, {}, prefix, 0, 0, {}, XtermKey::None};
}
constexpr KeyRow typing(uint8_t scan, char character, char shifted) {
  return {scan, {}, {}, character, shifted, {}, XtermKey::None};
}
constexpr KeyRow unnamed(uint8_t scan, TerminalNames terminal = {}) {
  return {scan, {}, {}, 0, 0, terminal, XtermKey::None};
}

}  // namespace rows

// The named keys come first, in the order a key script's vocabulary lists
// them; the modifiers in the order their prefixes are looked for.
inline constexpr std::array kKeyRows{
    rows::named(kEsc, "Esc", {}, XtermKey::Escape),
    rows::named(kEnter, "Enter", {.keypad = "kent"}, XtermKey::Enter),
    rows::named(kTab, "Tab", {.shifted = "kcbt"}, XtermKey::Tab),
    KeyRow{kSpace, "Space", {}, ' ', ' ', {}, XtermKey::None},
    rows::named(kBackspace, "Bksp", {.alone = "kbs"}, XtermKey::Backspace),
    rows::named(kUp, "Up", {"kcuu1", "", "kri", "kUP"}, XtermKey::Up),
    rows::named(kDown, "Down", {"kcud1", "", "kind", "kDN"}, XtermKey::Down),
    rows::named(kLeft, "Left", {"kcub1", "", "kLFT", "kLFT"}, XtermKey::Left),
    rows::named(kRight, "Right", {"kcuf1", "", "kRIT", "kRIT"}, XtermKey::Right),
    rows::named(kPgUp, "PgUp", {"kpp", "ka3", "kPRV", "kPRV"}, XtermKey::PageUp),
    rows::named(kPgDn, "PgDn", {"knp", "kc3", "kNXT", "kNXT"}, XtermKey::PageDown),
    rows::named(kHome, "Home", {"khome", "ka1", "kHOM", "kHOM"}, XtermKey::Home),
    rows::named(kEnd, "End", {"kend", "kc1", "kEND", "kEND"}, XtermKey::End),
    rows::named(kIns, "Ins", {"kich1", "", "kIC", "kIC"}, XtermKey::Insert),
    rows::named(kDel, "Del", {"kdch1", "", "kDC", "kDC"}, XtermKey::Delete),
    rows::function(kF1, "F1", 1, XtermKey::F1),
    rows::function(kF2, "F2", 2, XtermKey::F2),
    rows::function(kF3, "F3", 3, XtermKey::F3),
    rows::function(kF4, "F4", 4, XtermKey::F4),
    rows::function(kF5, "F5", 5, XtermKey::F5),
    rows::function(kF6, "F6", 6, XtermKey::F6),
    rows::function(kF7, "F7", 7, XtermKey::F7),
    rows::function(kF8, "F8", 8, XtermKey::F8),
    rows::function(kF9, "F9", 9, XtermKey::F9),
    rows::function(kF10, "F10", 10, XtermKey::F10),
    rows::function(kF11, "F11", 11, XtermKey::F11),
    rows::function(kF12, "F12", 0, XtermKey::F12),
    rows::named(kPrtSc, "PrtSc", {.alone = "kprt", .function = 12}, XtermKey::None),

    rows::modifier(kCtrl, "C-"),
    rows::modifier(kLeftShift, "S-"),
    rows::modifier(kRightShift, "RS-"),
    rows::modifier(kAlt, "A-"),

    rows::typing(0x02, '1', '!'), rows::typing(0x03, '2', '@'), rows::typing(0x04, '3', '#'),
    rows::typing(0x05, '4', '$'), rows::typing(0x06, '5', '%'), rows::typing(0x07, '6', '^'),
    rows::typing(0x08, '7', '&'), rows::typing(0x09, '8', '*'), rows::typing(0x0A, '9', '('),
    rows::typing(0x0B, '0', ')'), rows::typing(0x0C, '-', '_'), rows::typing(0x0D, '=', '+'),
    rows::typing(0x10, 'q', 'Q'), rows::typing(0x11, 'w', 'W'), rows::typing(0x12, 'e', 'E'),
    rows::typing(0x13, 'r', 'R'), rows::typing(0x14, 't', 'T'), rows::typing(0x15, 'y', 'Y'),
    rows::typing(0x16, 'u', 'U'), rows::typing(0x17, 'i', 'I'), rows::typing(0x18, 'o', 'O'),
    rows::typing(0x19, 'p', 'P'), rows::typing(0x1A, '[', '{'), rows::typing(0x1B, ']', '}'),
    rows::typing(0x1E, 'a', 'A'), rows::typing(0x1F, 's', 'S'), rows::typing(0x20, 'd', 'D'),
    rows::typing(0x21, 'f', 'F'), rows::typing(0x22, 'g', 'G'), rows::typing(0x23, 'h', 'H'),
    rows::typing(0x24, 'j', 'J'), rows::typing(0x25, 'k', 'K'), rows::typing(0x26, 'l', 'L'),
    rows::typing(0x27, ';', ':'), rows::typing(0x28, '\'', '"'), rows::typing(0x29, '`', '~'),
    rows::typing(0x2B, '\\', '|'), rows::typing(0x2C, 'z', 'Z'), rows::typing(0x2D, 'x', 'X'),
    rows::typing(0x2E, 'c', 'C'), rows::typing(0x2F, 'v', 'V'), rows::typing(0x30, 'b', 'B'),
    rows::typing(0x31, 'n', 'N'), rows::typing(0x32, 'm', 'M'), rows::typing(0x33, ',', '<'),
    rows::typing(0x34, '.', '>'), rows::typing(0x35, '/', '?'),

    rows::unnamed(kCapsLock),
    rows::unnamed(kNumLock),
    rows::unnamed(kScrollLock),
    rows::unnamed(kKeypadMinus),
    rows::unnamed(kKeypadCentre, {.keypad = "kb2"}),
    rows::unnamed(kKeypadPlus),
};

// The rows of the modifiers, which key scripts write as prefixes ("C-"),
// picked from the table once: a script's every key is tried against them.
inline constexpr size_t kModifierCount = [] {
  size_t n = 0;
  for (const KeyRow& k : kKeyRows) n += k.scriptPrefix.empty() ? 0 : 1;
  return n;
}();
inline constexpr std::array<const KeyRow*, kModifierCount> kModifierRows = [] {
  std::array<const KeyRow*, kModifierCount> rows{};
  size_t i = 0;
  for (const KeyRow& k : kKeyRows)
    if (!k.scriptPrefix.empty()) rows[i++] = &k;
  return rows;
}();

// The row of a make code; null for a code no key has.
constexpr const KeyRow* rowForScanCode(uint8_t scan) {
  for (const KeyRow& k : kKeyRows)
    if (k.scanCode == scan) return &k;
  return nullptr;
}

// The row of the key that types a character, alone or with Shift; null for
// a character the keyboard does not type.
constexpr const KeyRow* rowTyping(char c) {
  if (c == 0) return nullptr;
  for (const KeyRow& k : kKeyRows)
    if (k.character == c || k.shifted == c) return &k;
  return nullptr;
}

// Whether a make code is that of a grey editing key.
constexpr bool isGreyScanCode(uint8_t scan) {
  const KeyRow* k = rowForScanCode(scan);
  return k && isGreyKey(k->xterm);
}

// The make code of the key that types a character the keyboard has.
constexpr uint8_t scanCodeTyping(char c) { return rowTyping(c)->scanCode; }

// The row of a key by its key-script name; null for a name scripts do not have.
constexpr const KeyRow* rowNamed(std::string_view scriptName) {
  if (scriptName.empty()) return nullptr;
  for (const KeyRow& k : kKeyRows)
    if (k.scriptName == scriptName) return &k;
  return nullptr;
}

}  // namespace pc::keys
