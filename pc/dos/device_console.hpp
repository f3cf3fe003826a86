#pragma once
// Reading the CON device as DOS's cooked input does: a whole line is typed
// with echo and backspace editing until Enter, then handed out with CR LF at
// its end across as many reads as the program makes.
#include <cstdint>
#include <span>
#include <string>

#include "pc/dos/filesystem.hpp"

namespace pc {

class ConsoleLine {
 public:
  explicit ConsoleLine(ConsoleDevice device) : device_(std::move(device)) {}

  // Fills as much of the buffer as the pending line holds, reading a new
  // line first when none is pending; returns the count.
  size_t read(std::span<uint8_t> into);
  void write(std::span<const uint8_t> bytes);

 private:
  void readLine();

  ConsoleDevice device_;
  std::string pending_;
};

}  // namespace pc
