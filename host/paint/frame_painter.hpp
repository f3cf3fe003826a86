#pragma once
// One frame in the fewest bytes: from what the terminal shows to the wanted
// cells and cursor. Only the cells that differ are written, a span of cells
// is written through where that is cheaper than moving over them, a run of
// one look is one character and rep, the pen changes by one combined
// sequence and only in what differs, the cursor moves by the cheapest motion,
// a line ends by erasing where that pays, and lines that moved up or down are
// scrolled where that costs fewer bytes than writing them again.
#include <string>
#include <vector>

#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_state.hpp"

namespace host {

struct WantedCursor {
  int row = 0;
  int column = 0;
  bool visible = true;
};

// Appends to `out` what brings the terminal from `state` to `wanted` (the
// looks of rows x columns cells) and the cursor, and updates `state` to match.
void paintFrame(const TerminalCapabilities& caps, TerminalState& state, const std::vector<CellLook>& wanted,
                const WantedCursor& cursor, std::string& out);

}  // namespace host
