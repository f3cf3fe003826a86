#include "host/paint/row_painting.hpp"

#include <utility>
#include <vector>

#include "host/paint/pen_change.hpp"
#include "pc/script/cp437.hpp"

namespace host {

namespace {

// Erased cells take the background and nothing else of the pen.
constexpr uint8_t kLostByErasing = kBlink | kUnderline | kReverse;
// About what a cursor address costs: erasing the end of a line must save
// that much where writing to the end would have let the next line follow on.
constexpr size_t kAddressBytes = 6;

// Cells that one pen writes alike: the same glyph, and the same pen where
// the glyph shows its foreground.
bool sameRun(const CellLook& a, const CellLook& b) {
  return a.glyph == b.glyph && (showsForeground(a) ? a.pen == b.pen : looksAlike(a, b));
}

std::string glyphText(char32_t glyph) {
  std::string text;
  pc::appendUtf8(text, glyph);
  return text;
}

// Appends a glyph `count` times: with rep, or plainly where that is no
// longer; the bytes that took.
size_t appendRun(const TerminalCapabilities& caps, std::string_view glyph, int count, std::string& out) {
  size_t plainSize = glyph.size() * static_cast<size_t>(count);
  if (count > 1 && plainSize > glyph.size() + caps.repeatOverhead) {
    std::string withRepeat = repeated(caps, glyph, count);
    if (!withRepeat.empty() && withRepeat.size() < plainSize) {
      out += withRepeat;
      return withRepeat.size();
    }
  }
  for (int i = 0; i < count; ++i) out += glyph;
  return plainSize;
}

// Where the cursor is on the terminal after a character was written in the
// column before `end`.
CursorSpot afterWriting(const TerminalCapabilities& caps, const TerminalState& state, int row, int end) {
  int terminalRow = state.top + row;
  int terminalEnd = state.left + end;
  if (terminalEnd < state.terminalColumns) return {terminalRow, terminalEnd, true, false};
  if (caps.autoMargins && caps.wrapPending) return {terminalRow, state.terminalColumns - 1, true, true};
  if (caps.autoMargins) return {terminalRow + 1, 0, true, false};
  return {terminalRow, state.terminalColumns - 1, true, false};
}

// Whether a run of blanks ending at `to` may be erased to the end of the
// line: the terminal fills erased cells with the background colour (bce),
// its lines end where the screen's do, and the cells after `to` are to be
// blanks of the same look.
bool mayErase(const TerminalCapabilities& caps, const TerminalState& state, int to, const CellLook* wantedRow,
              const CellLook& look) {
  if (caps.clearToEnd.empty() || !caps.backgroundErase || !state.fillsTheWidth()) return false;
  if (showsForeground(look) || (look.pen.renditions & kLostByErasing) != 0) return false;
  for (int c = to + 1; c < state.columns; ++c)
    if (!looksAlike(wantedRow[c], look)) return false;
  return true;
}

// Writing the last column lets the next line follow on without a motion.
bool nextLineFollowsOn(const TerminalCapabilities& caps, const TerminalState& state, int row) {
  return caps.autoMargins && caps.wrapPending && state.fillsTheWidth() && row + 1 < state.rows;
}

// The pen for the run of cells from..end-1, and whether its foreground
// counts. Blanks show no foreground, so where the next run (up to `to`)
// differs from them only in foreground they take its pen, and the change to
// it comes with theirs, in one sequence; otherwise they keep the foreground
// in use.
struct RunPen {
  Pen pen;
  bool foregroundSeen;
};

RunPen runPen(const CellLook* wantedRow, int from, int end, int to) {
  const CellLook& look = wantedRow[from];
  if (showsForeground(look)) return {look.pen, true};
  if (end <= to) {
    const CellLook& next = wantedRow[end];
    bool differsInForegroundOnly = next.pen.background == look.pen.background &&
                                   (next.pen.renditions & ~kBold) == (look.pen.renditions & ~kBold);
    if (showsForeground(next) && differsInForegroundOnly) return {next.pen, true};
  }
  return {look.pen, false};
}

// Writes the cells from..to of a row, from the brush's pen and cursor.
void writeSpan(const TerminalCapabilities& caps, const TerminalState& state, Brush& brush, int row, int from,
               int to, const CellLook* wantedRow, std::string& out) {
  for (int c = from; c <= to;) {
    const CellLook& look = wantedRow[c];
    int end = c + 1;
    while (end <= to && sameRun(wantedRow[end], look)) ++end;
    std::string glyph = glyphText(look.glyph);
    bool erase = false;
    if (end > to && mayErase(caps, state, to, wantedRow, look)) {
      size_t eraseCost = caps.clearToEnd.size() + (nextLineFollowsOn(caps, state, row) ? kAddressBytes : 0);
      std::string written;
      erase = eraseCost < appendRun(caps, glyph, end - c, written);
    }
    moveBrush(caps, brush, state.top + row, state.left + c, !erase, out);
    RunPen pen = runPen(wantedRow, c, end, to);
    appendPenChange(caps, brush.pen, pen.pen, pen.foregroundSeen, out);
    if (erase) {
      out += caps.clearToEnd;  // the cursor stays
      return;
    }
    appendRun(caps, glyph, end - c, out);
    brush.cursor = afterWriting(caps, state, row, end);
    c = end;
  }
}

void record(TerminalState& state, int row, int from, int to, const CellLook* wantedRow) {
  for (int c = from; c <= to; ++c) {
    state.cells[state.at(row, c)] = wantedRow[c];
    state.known[state.at(row, c)] = 1;
  }
}

// A terminal that wraps at once (am without xenl) scrolls on writing its
// bottom right cell: that cell is not written as the others are.
bool wrapsOnTheLastCell(const TerminalCapabilities& caps, const TerminalState& state, int row) {
  return caps.autoMargins && !caps.wrapPending && state.top + row == state.terminalRows - 1 &&
         state.left + state.columns == state.terminalColumns;
}

// Writes one cell where the brush's cursor is.
void writeCell(const TerminalCapabilities& caps, Brush& brush, const CellLook& look, std::string& out) {
  appendPenChange(caps, brush.pen, look.pen, showsForeground(look), out);
  out += glyphText(look.glyph);
}

// The bottom right cell of a terminal that wraps at once, where it can
// insert: written in the cell to its left and pushed into place by a blank
// inserted before it, which then gets its own cell. Nothing is written in
// the last column, so nothing scrolls.
void writeBottomRightCell(const TerminalCapabilities& caps, TerminalState& state, int row, const CellLook* wantedRow,
                          std::string& out) {
  int last = state.columns - 1;
  if (caps.insertCharacters.empty() || last < 1 || state.showsAlready(row, last, wantedRow[last])) return;
  int terminalRow = state.top + row, beforeLast = state.left + last - 1;
  moveBrush(caps, state.brush, terminalRow, beforeLast, true, out);
  writeCell(caps, state.brush, wantedRow[last], out);
  state.brush.cursor = {terminalRow, beforeLast + 1, true, false};
  moveBrush(caps, state.brush, terminalRow, beforeLast, false, out);
  out += expand(caps.insertCharacters, 1);
  writeCell(caps, state.brush, wantedRow[last - 1], out);
  state.brush.cursor = {terminalRow, beforeLast + 1, true, false};
  record(state, row, last - 1, last, wantedRow);
}

// The spans of cells that differ from what the terminal shows.
std::vector<std::pair<int, int>> differingSpans(const TerminalCapabilities& caps, const TerminalState& state, int row,
                                                const CellLook* wantedRow) {
  int last = state.columns - 1;
  if (wrapsOnTheLastCell(caps, state, row)) --last;
  std::vector<std::pair<int, int>> spans;
  for (int c = 0; c <= last; ++c) {
    if (state.showsAlready(row, c, wantedRow[c])) continue;
    if (!spans.empty() && spans.back().second == c - 1)
      spans.back().second = c;
    else
      spans.emplace_back(c, c);
  }
  return spans;
}

}  // namespace

void moveBrush(const TerminalCapabilities& caps, Brush& brush, int row, int column, bool printsNext,
               std::string& out) {
  std::string move = cursorMove(caps, brush.cursor, row, column, printsNext);
  if (!move.empty() && !caps.moveWithRendition && (!brush.pen || brush.pen->renditions != 0)) {
    out += caps.resetRendition;
    brush.pen = Pen{};
  }
  out += move;
  brush.cursor = {row, column, true, false};
}

namespace {

// Writes the spans of cells that differ, each span on from the last where
// writing the cells between costs less than moving over them.
void paintSpans(const TerminalCapabilities& caps, TerminalState& state, int row, const CellLook* wantedRow,
                std::string& out) {
  std::vector<std::pair<int, int>> spans = differingSpans(caps, state, row, wantedRow);
  if (spans.empty()) return;
  auto [from, to] = spans[0];
  // The brush as the span from..to leaves it, where there is a next span.
  Brush atEnd = state.brush;
  std::string ignored;
  if (spans.size() > 1) writeSpan(caps, state, atEnd, row, from, to, wantedRow, ignored);
  for (size_t i = 1; i < spans.size(); ++i) {
    auto [next, last] = spans[i];
    // The next span written on from the end of this one, through the cells
    // between, or apart, after a motion over them.
    Brush through = atEnd;
    std::string throughText;
    writeSpan(caps, state, through, row, to + 1, last, wantedRow, throughText);
    Brush apart = atEnd;
    std::string apartText;
    writeSpan(caps, state, apart, row, next, last, wantedRow, apartText);
    if (throughText.size() <= apartText.size()) {
      to = last;
      atEnd = through;
      continue;
    }
    writeSpan(caps, state, state.brush, row, from, to, wantedRow, out);
    record(state, row, from, to, wantedRow);
    from = next;
    to = last;
    atEnd = state.brush;
    if (i + 1 < spans.size()) writeSpan(caps, state, atEnd, row, from, to, wantedRow, ignored);
  }
  writeSpan(caps, state, state.brush, row, from, to, wantedRow, out);
  record(state, row, from, to, wantedRow);
}

}  // namespace

void paintRow(const TerminalCapabilities& caps, TerminalState& state, int row, const CellLook* wantedRow,
              std::string& out) {
  paintSpans(caps, state, row, wantedRow, out);
  if (wrapsOnTheLastCell(caps, state, row)) writeBottomRightCell(caps, state, row, wantedRow, out);
}

}  // namespace host
