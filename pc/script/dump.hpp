#pragma once
// The text form of a screen that headless runs write with --dump: 25 lines of
// the 80 characters of rows 1-25 as UTF-8, a line "--", 25 lines of 160 hex
// digits (the attribute of each cell), a line "--", and the line
// "cursor ROW COL SHAPE" (1-based position, shape word in 4 hex digits).
// Cells outside the screen (a 40-column mode) show as a blank with attribute 00.
#include <string>

#include "pc/bios/bios.hpp"

namespace pc {

std::string dumpScreen(const TextScreen& screen);

}  // namespace pc
