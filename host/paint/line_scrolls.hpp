#pragma once
// Lines of the screen that moved up or down together, scrolled into place
// instead of written again: within a scrolling region (csr with ind/indn or
// ri/rin) or by deleting and inserting lines (dl, il), whichever is shorter.
#include <string>
#include <vector>

#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_state.hpp"

namespace host {

// The lines top..bottom move up by `shift` lines (down where it is negative).
struct LineScroll {
  int top = 0;
  int bottom = 0;
  int shift = 0;
};

// The scrolls worth weighing: for each shift under which some wanted lines
// are lines the terminal shows elsewhere, the region that holds them; the
// few with the most such lines.
std::vector<LineScroll> scrollCandidates(const TerminalState& state, const std::vector<CellLook>& wanted);

// Scrolls the terminal's lines (appending the sequence to out) and the
// state with them; the lines scrolled in are not known. False, with nothing
// done, when the terminal cannot scroll so.
bool scrollLines(const TerminalCapabilities& caps, TerminalState& state, const LineScroll& scroll, std::string& out);

}  // namespace host
