#pragma once
// Writing the cells of one line: the cursor taken to the first cell that
// differs, spans of differing cells joined where writing the cells between
// costs less than moving over them, each run of one look written as one
// character and rep (or plainly, where that is shorter), and blanks to the
// end of the line erased where that pays. A terminal that wraps at once on
// its last column gets its bottom right cell by an insertion, never by
// writing there (which would scroll it).
#include <string>

#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_state.hpp"

namespace host {

// Takes the cursor to the terminal's cell (row, column), leaving renditions
// off first where the terminal cannot move with them on (no msgr).
void moveBrush(const TerminalCapabilities& caps, Brush& brush, int row, int column, bool printsNext,
               std::string& out);

// Brings one line of the terminal to the wanted looks (`wantedRow`, the
// state's columns of them) and updates the state.
void paintRow(const TerminalCapabilities& caps, TerminalState& state, int row, const CellLook* wantedRow,
              std::string& out);

}  // namespace host
