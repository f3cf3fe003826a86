#pragma once
// What every program asks DOS about itself: its program file, the current
// drive, its options in the command tail; and the interrupt vectors it
// takes over through DOS.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/core/machine.hpp"

namespace screen {

// The full path of the running program file, from behind the environment
// block of the program's PSP; empty under DOS versions below 3.
std::string GetProgramPath(pc::Machine& machine, uint16_t psp);

// 'A' plus the default drive number.
char CurrentDrive(pc::Machine& machine);

// The command tail at PSP:80h, with a-z upper-cased.
std::string UpperCommandTail(pc::Machine& machine, uint16_t psp);

// Whether option (such as "/B") stands anywhere in an upper-cased command tail.
bool HasOption(std::string_view upperTail, std::string_view option);

// Writes text and CR LF to standard output (function 40h, handle 1) through
// the program's line buffer at `buffer`, which holds `capacity` bytes; a
// longer text is cut.
void WriteStandardOutputLine(pc::Machine& machine, pc::FarPtr buffer, uint16_t capacity, std::string_view text);
// Writes the bytes to standard output in one call through the buffer at
// `buffer`, which must hold them.
void WriteStandardOutput(pc::Machine& machine, pc::FarPtr buffer, std::string_view bytes);

// Functions 35h and 25h: the handler on an interrupt vector, and putting one there.
pc::FarPtr GetVector(pc::Machine& machine, uint8_t vector);
void SetVector(pc::Machine& machine, uint8_t vector, pc::FarPtr handler);

}  // namespace screen
