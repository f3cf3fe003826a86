#pragma once
// About the fewest bytes that take a terminal from one screen to another:
// the "limit" of the comparison's byte figures. Each changed cell's glyph
// once, a run of one glyph as the glyph and a repeat (CSI n b) where that is
// shorter, one short motion (4 bytes) for each stretch of changed cells in a
// line (none where writing goes on from the end of the line before), and one
// combined colour sequence (8 bytes, 5 where only one colour changes) for
// each change of colours; a blank's foreground counts for nothing. A
// terminal may come out below it by scrolling.
#include <string>
#include <vector>

namespace txbench {

// Cells as headless_runs.hpp gives them; `before` empty for a first frame.
int LeastBytes(const std::vector<std::string>& before, const std::vector<std::string>& after);

}  // namespace txbench
