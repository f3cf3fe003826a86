#pragma once
// The US keyboard layout: the buffer word (scan code << 8 | character) that
// each key stores, alone and with Shift, Ctrl or Alt.
#include <cstdint>

namespace pc {

// Character byte of the keys that only an enhanced keyboard gives; the
// standard keyboard functions pass them over, the extended ones return 00h.
constexpr uint8_t kEnhancedOnly = 0xF0;

// Character byte of the grey editing keys for the extended keyboard
// functions; the standard ones return 00h.
constexpr uint8_t kGreyKey = 0xE0;

// The word a key's make code stores with the shift flags (0040:0017) as they
// stand; 0 when the key stores nothing.
uint16_t translateKey(uint8_t scanCode, uint8_t shiftFlags);

// The word a grey editing key stores: the key itself whatever Num Lock and
// Shift say, its Ctrl code with Ctrl, and with Alt a code of its own.
uint16_t translateGreyKey(uint8_t scanCode, uint8_t shiftFlags);

// The digit of a numeric keypad key (Alt with the keypad enters a character
// code); -1 for any other key.
int keypadDigit(uint8_t scanCode);

}  // namespace pc
