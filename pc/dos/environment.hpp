#pragma once
// A program's environment block: its NAME=value strings, each ending in a
// NUL, an empty string that ends them, and from DOS 3 on a count word of 1
// and the program's path.
#include <cstdint>
#include <optional>
#include <string>

#include "pc/core/memory.hpp"

namespace pc {

// Environment blocks are at most 32 KB.
constexpr size_t kLargestEnvironment = 0x8000;

// The strings of the block at the segment, through the empty one that ends
// them; none when they do not end within 32 KB.
std::optional<std::string> environmentStrings(const Memory& m, uint16_t segment);

}  // namespace pc
