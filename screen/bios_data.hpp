#pragma once
// The bytes of the BIOS data area (segment 0040h) that the kit reads.
#include <cstdint>

namespace screen::bios_data {

constexpr uint16_t kSegment = 0x0040;
constexpr uint16_t kPageSize = 0x004C;      // word: bytes per display page
constexpr uint16_t kCrtcPortLow = 0x0063;   // low byte of the CRT controller's port
constexpr uint16_t kRowsMinusOne = 0x0084;  // rows on the screen minus 1 (EGA and later)

constexpr uint8_t kMonochromeCrtc = 0xB4;  // CRT controller at 3B4h

}  // namespace screen::bios_data
