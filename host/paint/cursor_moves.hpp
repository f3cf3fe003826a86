#pragma once
// Taking the terminal's cursor somewhere in the fewest bytes, among the
// motions its terminfo entry offers.
#include <string>

#include "host/paint/terminal_capabilities.hpp"

namespace host {

// Where the cursor is, 0-based, as far as the painter knows. After the last
// column is written on a terminal with xenl the cursor waits there to wrap
// (wrapPending): the next character goes to the start of the next line, and
// only a carriage return or an absolute motion is sure to move it.
struct CursorSpot {
  int row = 0;
  int column = 0;
  bool known = false;
  bool wrapPending = false;
};

// The cheapest sequence from `from` to (row, column); empty when the cursor
// is there, or, waiting to wrap, when a character is written next
// (printsNext) and goes there.
std::string cursorMove(const TerminalCapabilities& caps, const CursorSpot& from, int row, int column,
                       bool printsNext);

}  // namespace host
