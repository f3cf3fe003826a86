#pragma once
// The access codes of the open functions (3Dh in AL, 6Ch in BL), as DOS
// takes them and as programs pass them.
#include <cstdint>

namespace pc {

constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kWriteAccess = 1;
constexpr uint8_t kReadWriteAccess = 2;
constexpr uint8_t kAccessCodeBits = 0x07;  // the sharing and inheritance bits above them are not kept

}  // namespace pc
