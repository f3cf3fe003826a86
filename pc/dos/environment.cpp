/*
 * Copies an environment block's strings out of the machine's memory, or gives none when their end
 * is not found.
 */
#include "pc/dos/environment.hpp"

namespace pc {

std::optional<std::string> environmentStrings(const Memory& m, uint16_t segment) {
  std::string strings;
  for (size_t at = 0; at < kLargestEnvironment; ++at) {
    uint8_t c = m.read8(segment, static_cast<uint16_t>(at));
    strings.push_back(static_cast<char>(c));
    // A NUL at offset 0 is an empty block; later it takes two in a row, so "A=1" with its two NULs
    // gives five bytes.
    bool ended = c == 0 && (at == 0 || strings[at - 1] == '\0');
    if (ended) return strings;
  }
  return std::nullopt;
}

}  // namespace pc
