#include "host/foreground/terminal_passage.hpp"

#include <algorithm>
#include <utility>

#include "host/foreground/child_repaint.hpp"

namespace foreground {

namespace {

// Just past the first CR LF at or after `at`; `size` where there is none.
size_t PastLineEnd(const char* bytes, size_t at, size_t size) {
  for (size_t i = at; i + 1 < size; ++i)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') return i + 2;
  return size;
}

}  // namespace

// Of a long run of plain lines only the last ones that can still show go to
// the model and to the terminal: the terminal's alternate screen keeps no
// lines that scroll off it, so it shows the same either way. The model
// leaves out all but the last 2 x rows lines; once the bytes before the
// run are fed, the cursor's row r says how many can still show where the
// whole screen scrolls: the first rows - r lines are written over rows that
// held something, and rows - 1 more written on fresh rows push them off, so
// 2 x rows - 1 - r lines are enough (rows at the bottom, as while a program
// floods the screen).
void TerminalPassage::feed(const char* child, size_t childSize) {
  std::string escaped = c1_.toEscapes(child, childSize);
  const char* bytes = escaped.data();
  size_t size = escaped.size();
  auto [begin, end] = model_.hiddenLines(bytes, size);
  if (begin >= end) {
    feedShown(bytes, size);
    return;
  }
  feedShown(bytes, begin);
  const TerminalModes& modes = filter_.modes();
  if (modes.top == 0 && modes.bottom == -1) {
    for (int more = model_.cursor().row + 1; more > 0; --more) end = PastLineEnd(bytes, end, size);
  }
  feedShown(bytes + end, size - end);
}

void TerminalPassage::feedModel(const char* bytes, size_t size) {
  std::string escaped = c1_.toEscapes(bytes, size);
  model_.feed(escaped.data(), escaped.size());
}

void TerminalPassage::feedShown(const char* bytes, size_t size) {
  FilteredOutput filtered = filter_.filter(bytes, size);
  size_t fed = 0, passed = 0;
  for (const FilteredOutput::Repaint& r : filtered.repaints) {
    model_.feed(bytes + fed, r.end - fed);
    output_.append(filtered.passed, passed, r.passed - passed);
    TerminalModes modes = r.modes;
    modes.wrapPending = false;
    output_ += RepaintFromModel(model_, modes, {});
    fed = r.end;
    passed = r.passed;
  }
  TerminalModes& modes = filter_.modes();
  if (filtered.wrap == WrapChange::Printed && filtered.lastPrint >= fed) {
    model_.feed(bytes + fed, filtered.lastPrint - fed);
    VTermPos before = model_.cursor();
    model_.feed(bytes + filtered.lastPrint, size - filtered.lastPrint);
    VTermPos after = model_.cursor();
    int last = model_.columns() - 1;
    bool stayed = before.row == after.row && before.col == after.col;
    bool atEdge = after.col == last || (after.col == last - 1 && model_.cell(after.row, after.col).width > 1);
    modes.wrapPending = modes.autowrap && stayed && atEdge;
  } else {
    model_.feed(bytes + fed, size - fed);
    if (filtered.wrap == WrapChange::Cancelled) modes.wrapPending = false;
  }
  output_.append(filtered.passed, passed, std::string::npos);
}

void TerminalPassage::noteChangedRows(const std::vector<bool>& rows) {
  for (size_t row = 0; row < rows.size() && row < pendingRows_.size(); ++row)
    if (rows[row]) pendingRows_[row] = true;
}

void TerminalPassage::resize(host::TerminalSize size) {
  model_.resize(size.columns, size.rows);
  filter_.resize(size.rows);
  pendingRows_.assign(static_cast<size_t>(size.rows), false);
  staleRows_.assign(static_cast<size_t>(size.rows), true);
  output_.clear();
}

std::string TerminalPassage::takeOutput() {
  std::fill(pendingRows_.begin(), pendingRows_.end(), false);
  return std::exchange(output_, {});
}

void TerminalPassage::dropOutput() {
  // The model has these changes but the terminal never will, so the rows stay stale until giveBack
  // paints them.
  for (size_t row = 0; row < pendingRows_.size(); ++row)
    if (pendingRows_[row]) staleRows_[row] = true;
  std::fill(pendingRows_.begin(), pendingRows_.end(), false);
  output_.clear();
}

void TerminalPassage::leaveToPainter(std::string& out) { out += LeaveToPainter(filter_.modes()); }

void TerminalPassage::giveBack(const std::vector<bool>& rows, std::string& out) {
  std::vector<bool> repainted(staleRows_.size(), false);
  for (size_t row = 0; row < repainted.size(); ++row)
    repainted[row] = (row < rows.size() && rows[row]) || staleRows_[row] || pendingRows_[row];
  std::fill(staleRows_.begin(), staleRows_.end(), false);
  std::fill(pendingRows_.begin(), pendingRows_.end(), false);
  output_.clear();
  out += RepaintFromModel(model_, filter_.modes(), repainted);
}

}  // namespace foreground
