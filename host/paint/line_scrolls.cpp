#include "host/paint/line_scrolls.hpp"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

constexpr size_t kMostCandidates = 3;

bool lineShows(const TerminalState& state, int shownRow, const CellLook* wantedRow) {
  for (int c = 0; c < state.columns; ++c)
    if (!state.showsAlready(shownRow, c, wantedRow[c])) return false;
  return true;
}

// n lines by the sequence with a count, or the one for a single line n
// times, whichever is shorter.
std::string counted(const std::string& many, const std::string& one, int n) {
  std::string withCount = many.empty() ? std::string() : expand(many, n);
  std::string repeatedOne;
  if (!one.empty())
    for (int i = 0; i < n; ++i) repeatedOne += one;
  if (withCount.empty()) return repeatedOne;
  if (repeatedOne.empty()) return withCount;
  return withCount.size() <= repeatedOne.size() ? withCount : repeatedOne;
}

// The region set to the lines, the cursor on its bottom (top) line, lines
// scrolled in there, the region set back to the whole terminal.
std::string withinRegion(const TerminalCapabilities& caps, const TerminalState& state, const LineScroll& s) {
  if (caps.scrollRegion.empty() || caps.cursorAddress.empty()) return {};
  int n = std::abs(s.shift);
  std::string lines = s.shift > 0 ? counted(caps.scrollUpMany, caps.scrollUpOne, n)
                                  : counted(caps.scrollDownMany, caps.scrollDownOne, n);
  if (lines.empty()) return {};
  int top = state.top + s.top, bottom = state.top + s.bottom;
  return expand(caps.scrollRegion, top, bottom) + expand(caps.cursorAddress, s.shift > 0 ? bottom : top, 0) + lines +
         expand(caps.scrollRegion, 0, state.terminalRows - 1);
}

// Lines deleted where the moving lines end up short of the region's edge,
// and as many inserted on the other side, so that the lines below the
// region stay where they are.
std::string byDeletingAndInserting(const TerminalCapabilities& caps, const TerminalState& state, const LineScroll& s) {
  int n = std::abs(s.shift);
  std::string deleting = counted(caps.deleteLines, caps.deleteLine, n);
  std::string inserting = counted(caps.insertLines, caps.insertLine, n);
  if (deleting.empty() || inserting.empty() || caps.cursorAddress.empty()) return {};
  int deleteAt = state.top + (s.shift > 0 ? s.top : s.bottom - n + 1);
  int insertAt = state.top + (s.shift > 0 ? s.bottom - n + 1 : s.top);
  return expand(caps.cursorAddress, deleteAt, 0) + deleting + expand(caps.cursorAddress, insertAt, 0) + inserting;
}

void moveLines(TerminalState& state, const LineScroll& s) {
  int n = std::abs(s.shift);
  auto copyLine = [&](int from, int to) {
    std::copy_n(state.cells.begin() + static_cast<long>(state.at(from, 0)), state.columns,
                state.cells.begin() + static_cast<long>(state.at(to, 0)));
    for (int c = 0; c < state.columns; ++c) state.known[state.at(to, c)] = state.known[state.at(from, c)];
  };
  auto forgetLine = [&](int row) {
    for (int c = 0; c < state.columns; ++c) state.known[state.at(row, c)] = 0;
  };
  if (s.shift > 0) {
    for (int r = s.top; r <= s.bottom - n; ++r) copyLine(r + n, r);
    for (int r = s.bottom - n + 1; r <= s.bottom; ++r) forgetLine(r);
  } else {
    for (int r = s.bottom; r >= s.top + n; --r) copyLine(r - n, r);
    for (int r = s.top; r < s.top + n; ++r) forgetLine(r);
  }
}

}  // namespace

std::vector<LineScroll> scrollCandidates(const TerminalState& state, const std::vector<CellLook>& wanted) {
  if (state.knowsNothing()) return {};
  std::vector<int> differing;
  for (int r = 0; r < state.rows; ++r)
    if (!lineShows(state, r, &wanted[state.at(r, 0)])) differing.push_back(r);
  struct Found {
    LineScroll scroll;
    int lines;
  };
  std::vector<Found> found;
  for (int shift = 1 - state.rows; shift < state.rows && !differing.empty(); ++shift) {
    if (shift == 0) continue;
    int first = -1, last = -1, lines = 0;
    for (int r : differing) {
      int from = r + shift;
      if (from < 0 || from >= state.rows || !lineShows(state, from, &wanted[state.at(r, 0)])) continue;
      if (first < 0) first = r;
      last = r;
      ++lines;
    }
    if (lines == 0) continue;
    found.push_back({shift > 0 ? LineScroll{first, last + shift, shift} : LineScroll{first + shift, last, shift}, lines});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.lines > b.lines; });
  std::vector<LineScroll> best;
  for (size_t i = 0; i < found.size() && i < kMostCandidates; ++i) best.push_back(found[i].scroll);
  return best;
}

bool scrollLines(const TerminalCapabilities& caps, TerminalState& state, const LineScroll& scroll, std::string& out) {
  std::string region = withinRegion(caps, state, scroll);
  std::string lines = byDeletingAndInserting(caps, state, scroll);
  if (region.empty() && lines.empty()) return false;
  const std::string& shorter =
      lines.empty() || (!region.empty() && region.size() <= lines.size()) ? region : lines;
  Brush& brush = state.brush;
  // Renditions off where the cursor cannot move with them (no msgr). Beside
  // a narrower screen the cells scrolled in are never painted again, and
  // the pen's background would fill them (bce): there the pen is left off.
  bool renditionsInTheWay = !caps.moveWithRendition && (!brush.pen || brush.pen->renditions != 0);
  bool colourBeside = !state.fillsTheWidth() && (!brush.pen || *brush.pen != Pen{});
  if (renditionsInTheWay || colourBeside) {
    out += caps.resetRendition;
    brush.pen = Pen{};
  }
  out += shorter;
  moveLines(state, scroll);
  brush.cursor = CursorSpot{};  // after csr, where the cursor is depends on the terminal
  return true;
}

}  // namespace host
