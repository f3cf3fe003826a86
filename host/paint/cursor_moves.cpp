#include "host/paint/cursor_moves.hpp"

#include <vector>

namespace host {

namespace {

// Up to this many single steps (cub1, cuf1 ...) are weighed against a motion by n.
constexpr int kMostSingleSteps = 4;

void keepShortest(std::string& best, bool& found, const std::string& candidate) {
  if (!found || candidate.size() < best.size()) {
    best = candidate;
    found = true;
  }
}

std::string times(const std::string& step, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += step;
  return s;
}

// The ways to move by `delta` along one axis with a motion by n, single
// steps, or (given) an absolute address.
std::vector<std::string> axisMoves(int delta, const std::string& forwardMany, const std::string& forwardOne,
                                   const std::string& backMany, const std::string& backOne,
                                   const std::string& absolute) {
  std::vector<std::string> moves;
  if (delta == 0) {
    moves.emplace_back();
    return moves;
  }
  const std::string& many = delta > 0 ? forwardMany : backMany;
  const std::string& one = delta > 0 ? forwardOne : backOne;
  int n = delta > 0 ? delta : -delta;
  if (!many.empty()) moves.push_back(expand(many, n));
  if (!one.empty() && n <= kMostSingleSteps) moves.push_back(times(one, n));
  if (!absolute.empty()) moves.push_back(absolute);
  return moves;
}

}  // namespace

std::string cursorMove(const TerminalCapabilities& caps, const CursorSpot& from, int row, int column,
                       bool printsNext) {
  if (from.known && !from.wrapPending && from.row == row && from.column == column) return {};
  if (from.known && from.wrapPending && printsNext && row == from.row + 1 && column == 0) return {};
  std::string best;
  bool found = false;
  if (!caps.cursorAddress.empty()) keepShortest(best, found, expand(caps.cursorAddress, row, column));
  if (!from.known) return best;

  std::string rowAddress = caps.rowAddress.empty() ? std::string() : expand(caps.rowAddress, row);
  std::string columnAddress = caps.columnAddress.empty() ? std::string() : expand(caps.columnAddress, column);
  // cud1 is a newline in the usual entries, which the terminal driver may
  // turn into CR LF: downwards only cud is used.
  std::vector<std::string> vertical = axisMoves(row - from.row, caps.down, {}, caps.up, caps.upOne, rowAddress);

  // From the start of the line, after a carriage return.
  if (!caps.carriageReturn.empty()) {
    std::vector<std::string> horizontal =
        axisMoves(column, caps.right, caps.rightOne, caps.left, caps.leftOne, columnAddress);
    for (const std::string& v : vertical)
      for (const std::string& h : horizontal) keepShortest(best, found, caps.carriageReturn + v + h);
  }
  if (from.wrapPending) return best;

  std::vector<std::string> horizontal =
      axisMoves(column - from.column, caps.right, caps.rightOne, caps.left, caps.leftOne, columnAddress);
  for (const std::string& v : vertical)
    for (const std::string& h : horizontal) keepShortest(best, found, v + h);
  return best;
}

}  // namespace host
