#pragma once
// One printed line: a page line of 80 characters placed in a 128-column work
// line from the left margin on, box and block characters replaced by ASCII
// ones when asked, trailing blanks removed.
#include <cstdint>
#include <string>
#include <string_view>

namespace manual {

constexpr int kPrintWidth = 128;

// The ASCII character printed for a code page 437 byte.
uint8_t AsciiReplacement(uint8_t c);

// A margin of 1 puts the page line's first character in column 1; a margin
// below 1 or above 128 puts nothing on the line.
std::string OutputLine(std::string_view pageLine, int leftMargin, bool ascii);

}  // namespace manual
