#pragma once
// The BIOS data area at 0040:0000: where the BIOS keeps the machine's
// configuration, the keyboard buffer and state, the video state and the clock.
#include <cstdint>

#include "pc/bios/bios.hpp"

namespace pc::bda {

constexpr uint16_t kEquipment = 0x10;      // word: installed equipment
constexpr uint16_t kMemorySize = 0x13;     // word: conventional memory in KiB
constexpr uint16_t kShiftFlags = 0x17;     // byte: shift keys and lock states
constexpr uint16_t kShiftHeld = 0x18;      // byte: keys held down (left Ctrl, left Alt, locks)
constexpr uint16_t kAltKeypad = 0x19;      // byte: character being entered with Alt and the keypad
constexpr uint16_t kBufferHead = 0x1A;     // word: offset of the next key to read
constexpr uint16_t kBufferTail = 0x1C;     // word: offset where the next key is stored
constexpr uint16_t kKeyBuffer = 0x1E;      // 16 words
constexpr uint16_t kVideoMode = 0x49;      // byte
constexpr uint16_t kColumns = 0x4A;        // word
constexpr uint16_t kPageSize = 0x4C;       // word: bytes per display page
constexpr uint16_t kPageStart = 0x4E;      // word: offset of the active page in video memory
constexpr uint16_t kCursorPositions = 0x50;  // 8 words: low byte column, high byte row
constexpr uint16_t kCursorShape = 0x60;    // word: high byte start line, low byte end line
constexpr uint16_t kActivePage = 0x62;     // byte
constexpr uint16_t kCrtPort = 0x63;        // word: 3B4h or 3D4h
constexpr uint16_t kTicks = 0x6C;          // dword: timer ticks since midnight
constexpr uint16_t kMidnight = 0x70;       // byte: non-zero once the count passed midnight
constexpr uint16_t kBreak = 0x71;          // byte: bit 7 set by Ctrl-Break
constexpr uint16_t kBufferStart = 0x80;    // word: first offset of the keyboard buffer
constexpr uint16_t kBufferEnd = 0x82;      // word: offset just past the keyboard buffer
constexpr uint16_t kRowsMinusOne = 0x84;   // byte
constexpr uint16_t kCharHeight = 0x85;     // word: scan lines per character
constexpr uint16_t kKeyboardMode = 0x96;   // byte: the enhanced keyboard and its prefix

constexpr uint32_t kTicksPerDay = 0x1800B0;

// Shift flags at 0040:0017.
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;

// Keys held at 0040:0018.
constexpr uint8_t kLeftCtrlHeld = 0x01;
constexpr uint8_t kLeftAltHeld = 0x02;

// Keyboard mode at 0040:0096.
constexpr uint8_t kGreyPrefixSeen = 0x02;  // the last code was the grey keys' prefix
constexpr uint8_t kEnhancedKeyboard = 0x10;

inline uint8_t read8(const Memory& m, uint16_t off) { return m.read8(kBiosDataSegment, off); }
inline uint16_t read16(const Memory& m, uint16_t off) { return m.read16(kBiosDataSegment, off); }
inline void write8(Memory& m, uint16_t off, uint8_t v) { m.write8(kBiosDataSegment, off, v); }
inline void write16(Memory& m, uint16_t off, uint16_t v) { m.write16(kBiosDataSegment, off, v); }

}  // namespace pc::bda
