/*
 * Serves reads of the console from one edited line kept in pending_, which readLine refills only
 * once it is used up.
 */
#include "pc/dos/device_console.hpp"

#include <algorithm>

namespace pc {

namespace {
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr size_t kLineRoom = 127;  // DOS's 128-byte buffer holds the CR too
}  // namespace

size_t ConsoleLine::read(std::span<uint8_t> into) {
  if (into.empty()) return 0;
  if (pending_.empty()) readLine();
  size_t count = std::min(into.size(), pending_.size());
  std::copy_n(pending_.begin(), count, into.begin());
  pending_.erase(0, count);
  return count;
}

void ConsoleLine::write(std::span<const uint8_t> bytes) {
  if (device_.writeText) return device_.writeText(bytes);
  for (uint8_t b : bytes) device_.writeCharacter(b);
}

void ConsoleLine::readLine() {
  std::string line;
  // Enter ends the loop without being stored; a backspace on an empty line is dropped without
  // echo, so the cursor never moves back past the start of the input.
  for (uint8_t c = device_.readCharacter(); c != kReturn; c = device_.readCharacter()) {
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      for (uint8_t echo : {kBackspace, uint8_t{' '}, kBackspace}) device_.writeCharacter(echo);
    } else if (line.size() == kLineRoom) {
      device_.writeCharacter(kBell);
    } else {
      line += static_cast<char>(c);
      device_.writeCharacter(c);
    }
  }
  device_.writeCharacter(kReturn);
  device_.writeCharacter(kLineFeed);
  // Even an empty line leaves CR LF here, so a read into a non-empty buffer returns at least one
  // byte.
  pending_ = line + "\r\n";
}

}  // namespace pc
