/*
 * Writes a frame's rows with and without a line scroll, keeps the shortest text and places the
 * cursor last. Painting advances the state along with the bytes, so each attempt works on its own
 * copy, and the winner's state and text are taken over together.
 */
#include "host/paint/frame_painter.hpp"

#include <utility>

#include "host/paint/line_scrolls.hpp"
#include "host/paint/row_painting.hpp"

namespace host {

namespace {

void paintRows(const TerminalCapabilities& caps, TerminalState& state, const std::vector<CellLook>& wanted,
               std::string& out) {
  for (int r = 0; r < state.rows; ++r) paintRow(caps, state, r, &wanted[state.at(r, 0)], out);
}

void placeCursor(const TerminalCapabilities& caps, TerminalState& state, const WantedCursor& cursor,
                 std::string& out) {
  using Shown = TerminalState::CursorShown;
  if (!cursor.visible) {
    // A hidden cursor is not moved, which saves the motion; the sequence goes out only if the
    // state does not already say Hidden.
    if (state.cursorShown != Shown::Hidden) out += caps.cursorInvisible;
    state.cursorShown = Shown::Hidden;
    return;
  }
  moveBrush(caps, state.brush, state.top + cursor.row, state.left + cursor.column, false, out);
  if (state.cursorShown != Shown::Shown) out += caps.cursorNormal;
  state.cursorShown = Shown::Shown;
}

}  // namespace

void paintFrame(const TerminalCapabilities& caps, TerminalState& state, const std::vector<CellLook>& wanted,
                const WantedCursor& cursor, std::string& out) {
  std::vector<LineScroll> scrolls = scrollCandidates(state, wanted);
  if (scrolls.empty()) {
    paintRows(caps, state, wanted, out);
    placeCursor(caps, state, cursor, out);
    return;
  }
  // Each scroll worth weighing is tried on a copy and kept where the whole
  // frame then takes fewer bytes.
  TerminalState best = state;
  std::string bestText;
  paintRows(caps, best, wanted, bestText);
  for (const LineScroll& scroll : scrolls) {
    TerminalState trial = state;
    std::string trialText;
    if (!scrollLines(caps, trial, scroll, trialText)) continue;
    paintRows(caps, trial, wanted, trialText);
    // On a tie the earlier attempt stays: the plain repaint, or the candidate with at least as
    // many matching lines.
    if (trialText.size() < bestText.size()) {
      best = std::move(trial);
      bestText = std::move(trialText);
    }
  }
  state = std::move(best);
  out += bestText;
  // Writing rows moves the cursor, so it is placed after them, from the winning state.
  placeCursor(caps, state, cursor, out);
}

}  // namespace host
