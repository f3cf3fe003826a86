// INT 09h: the keyboard hardware interrupt. It reads the scan code from the
// keyboard controller, keeps the shift flags and stores the key's word in the
// buffer; Shift-PrtSc prints the screen (INT 05h), Ctrl-Break raises INT 1Bh.
// A key stored for a scan code the host delivered is recorded as typed
// (pc/core/typed_keys.hpp).
#include <array>

#include "pc/bios/data_area.hpp"
#include "pc/bios/keyboard_buffer.hpp"
#include "pc/bios/keyboard_layout.hpp"
#include "pc/bios/services.hpp"
#include "pc/keyboard/keys.hpp"

namespace pc {

namespace {

constexpr uint16_t kKeyboardEntry = 0xE987;
constexpr uint16_t kPrintScreenEntry = 0xFF54;
constexpr uint16_t kBreakEntry = 0xFF52;

constexpr uint8_t kShifts = bda::kLeftShift | bda::kRightShift;

struct ShiftKey {
  uint8_t scan;
  uint8_t flag;  // in 0040:0017
  uint8_t held;  // in 0040:0018
};
constexpr std::array<ShiftKey, 4> kShiftKeys{{
    {keys::kLeftShift, bda::kLeftShift, 0},
    {keys::kRightShift, bda::kRightShift, 0},
    {keys::kCtrl, bda::kCtrl, bda::kLeftCtrlHeld},
    {keys::kAlt, bda::kAlt, bda::kLeftAltHeld},
}};

// Lock keys toggle their state on the make code; while held, their bit in
// 0040:0018 (the same bit as the state's) keeps the repeat from toggling again.
struct LockKey {
  uint8_t scan;
  uint8_t flag;
};
constexpr std::array<LockKey, 3> kLockKeys{{
    {keys::kCapsLock, bda::kCapsLock},
    {keys::kNumLock, bda::kNumLock},
    {keys::kScrollLock, bda::kScrollLock},
}};

void setBits(Memory& m, uint16_t offset, uint8_t bits, bool on) {
  uint8_t v = bda::read8(m, offset);
  bda::write8(m, offset, static_cast<uint8_t>(on ? v | bits : v & ~bits));
}

void store(Bios& bios, uint16_t key, bool typed = false) {
  if (!KeyboardBuffer(bios.machine().memory()).push(key))
    bios.ringBell();
  else if (typed)
    bios.machine().typedKeys().stored(key);
}

// Alt released: a character code entered on the keypad is stored. It is a
// typed key when the release was typed and ends the key being typed, which
// stored nothing yet (a terminal's character without a key of its own comes
// so): the code is in the PC's memory, where a program may have put one.
void endAltKeypadEntry(Bios& bios, bool typed) {
  Memory& m = bios.machine().memory();
  uint8_t code = bda::read8(m, bda::kAltKeypad);
  bda::write8(m, bda::kAltKeypad, 0);
  if (code != 0) store(bios, code, typed && bios.machine().typedKeys().awaitsItsKey());
}

bool shiftKey(Bios& bios, uint8_t scan, bool release, bool typed) {
  Memory& m = bios.machine().memory();
  for (const ShiftKey& k : kShiftKeys) {
    if (k.scan != scan) continue;
    setBits(m, bda::kShiftFlags, k.flag, !release);
    setBits(m, bda::kShiftHeld, k.held, !release);
    if (scan == keys::kAlt && release) endAltKeypadEntry(bios, typed);
    return true;
  }
  return false;
}

void pressOrRelease(Memory& m, uint8_t flag, bool release) {
  if (release) {
    setBits(m, bda::kShiftHeld, flag, false);
    return;
  }
  if (bda::read8(m, bda::kShiftHeld) & flag) return;  // repeated while held
  setBits(m, bda::kShiftHeld, flag, true);
  bda::write8(m, bda::kShiftFlags, bda::read8(m, bda::kShiftFlags) ^ flag);
}

bool lockKey(Memory& m, uint8_t scan, bool release) {
  for (const LockKey& k : kLockKeys) {
    if (k.scan != scan) continue;
    pressOrRelease(m, k.flag, release);
    return true;
  }
  return false;
}

// Ins toggles the insert state when it acts as Ins, not as the keypad's 0.
void insertKey(Memory& m, uint8_t flags, bool release) {
  bool digit = ((flags & bda::kNumLock) != 0) != ((flags & kShifts) != 0);
  if (release || !(digit || (flags & (bda::kAlt | bda::kCtrl)))) pressOrRelease(m, bda::kInsert, release);
}

void ctrlBreak(Bios& bios, Regs& r) {
  Memory& m = bios.machine().memory();
  KeyboardBuffer(m).clear();
  bios.machine().typedKeys().cleared();
  setBits(m, bda::kBreak, 0x80, true);
  bios.machine().interrupt(0x1B, r);
  store(bios, 0x0000);
}

void altKeypadDigit(Memory& m, int digit) {
  bda::write8(m, bda::kAltKeypad, static_cast<uint8_t>(bda::read8(m, bda::kAltKeypad) * 10 + digit));
}

// The prefix of the grey keys is kept until the next code, which it marks.
bool greyPrefixed(Memory& m, uint8_t code) {
  bool seen = (bda::read8(m, bda::kKeyboardMode) & bda::kGreyPrefixSeen) != 0;
  setBits(m, bda::kKeyboardMode, bda::kGreyPrefixSeen, code == keys::kGreyPrefix);
  return seen;
}

// A grey editing key: the key itself in every shift state, never a digit.
void greyKey(Bios& bios, uint8_t scan, bool release, bool typed) {
  Memory& m = bios.machine().memory();
  uint8_t flags = bda::read8(m, bda::kShiftFlags);
  if (scan == keys::kIns) pressOrRelease(m, bda::kInsert, release);
  if (release) return;
  if ((flags & bda::kAlt) && (flags & bda::kCtrl) && scan == keys::kDel) return;  // the restart key
  store(bios, translateGreyKey(scan, flags), typed);
}

// Handles one scan code; true when the screen is to be printed once the
// interrupt is acknowledged. typed: the host delivered it.
bool scanCode(Bios& bios, Regs& r, uint8_t code, bool typed) {
  Memory& m = bios.machine().memory();
  if (code == keys::kGreyPrefix) {
    greyPrefixed(m, code);
    return false;
  }
  bool grey = greyPrefixed(m, code);
  uint8_t scan = code & ~keys::kBreak;
  bool release = (code & keys::kBreak) != 0;
  if (grey && keys::isGreyScanCode(scan)) {
    greyKey(bios, scan, release, typed);
    return false;
  }
  if (shiftKey(bios, scan, release, typed)) return false;
  uint8_t flags = bda::read8(m, bda::kShiftFlags);
  bool alt = (flags & bda::kAlt) != 0;
  bool ctrl = (flags & bda::kCtrl) != 0;
  if (ctrl && !alt && scan == keys::kScrollLock) {
    if (!release) ctrlBreak(bios, r);
    return false;
  }
  if (ctrl && scan == keys::kNumLock) return false;  // Pause: not kept
  if (lockKey(m, scan, release)) return false;
  if (scan == keys::kIns) insertKey(m, flags, release);
  if (release) return false;
  if (alt && keypadDigit(scan) >= 0) {
    altKeypadDigit(m, keypadDigit(scan));
    return false;
  }
  if (alt && ctrl && scan == keys::kDel) return false;  // the restart key stores nothing
  if (scan == keys::kPrtSc && (flags & kShifts) && !alt && !ctrl) return true;
  uint16_t key = translateKey(scan, flags);
  if (key != 0) store(bios, key, typed);
  return false;
}

// For a typed scan code the Shift, Ctrl and Alt bits are those typed scan
// codes made, whatever a program wrote there since: a typed key is never
// turned into another by forged modifiers.
bool typedScanCode(Bios& bios, Regs& r, uint8_t code) {
  Memory& m = bios.machine().memory();
  TypedKeys& typed = bios.machine().typedKeys();
  uint8_t flags = bda::read8(m, bda::kShiftFlags);
  bda::write8(m, bda::kShiftFlags, static_cast<uint8_t>((flags & ~TypedKeys::kModifierBits) | typed.modifiers()));
  bool printScreen = scanCode(bios, r, code, true);
  typed.setModifiers(bda::read8(m, bda::kShiftFlags));
  return printScreen;
}

void keyboardInterrupt(Bios& bios, Regs& r) {
  bios.count(0x09, 0);
  Machine& m = bios.machine();
  uint8_t code = m.in(0x60);
  bool printScreen = m.typedKeys().takeDeliveredScan() ? typedScanCode(bios, r, code) : scanCode(bios, r, code, false);
  m.out(0x20, 0x20);
  if (printScreen) m.interrupt(0x05, r);
}

}  // namespace

void installKeyboardInterrupt(Bios& bios) {
  placeService(bios, 0x09, kKeyboardEntry, "BIOS keyboard interrupt", [&bios](Regs& r) { keyboardInterrupt(bios, r); });
  placeService(bios, 0x05, kPrintScreenEntry, "BIOS print screen", [&bios](Regs&) { bios.count(0x05, 0); });
  placeService(bios, 0x1B, kBreakEntry, "BIOS Ctrl-Break", [&bios](Regs&) { bios.count(0x1B, 0); });
}

}  // namespace pc
