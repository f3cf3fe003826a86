#pragma once
// The attribute bits of a file, as a directory entry holds them and as the
// create functions and 43h take and give them.
#include <cstdint>

namespace pc {

constexpr uint8_t kReadOnlyAttribute = 0x01;
constexpr uint8_t kVolumeAttribute = 0x08;
constexpr uint8_t kDirectoryAttribute = 0x10;
// DOS sets it on every file created or written. The host keeps no such bit,
// and every host file was created or written, so every file has it.
constexpr uint8_t kArchiveAttribute = 0x20;

}  // namespace pc
