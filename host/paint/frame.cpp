/*
 * Compares a screen with the remembered one, so that the painter can skip a frame in which neither
 * cells nor cursor changed. Until a screen is remembered, and again after forget(), cells and
 * cursor all count as changed.
 */
#include "host/paint/frame.hpp"

namespace host {

std::vector<int> DrawnFrame::changedCells(const pc::TextScreen& screen) const {
  std::vector<int> changed;
  bool whole = !valid_ || last_.rows != screen.rows || last_.columns != screen.columns;
  if (whole) changed.reserve(screen.cells.size());
  for (int i = 0; i < static_cast<int>(screen.cells.size()); ++i) {
    size_t at = static_cast<size_t>(i);
    if (whole || last_.cells[at] != screen.cells[at]) changed.push_back(i);
  }
  return changed;
}

int DrawnFrame::changedCount(const pc::TextScreen& screen) const {
  if (!valid_ || last_.rows != screen.rows || last_.columns != screen.columns || last_.cells.size() != screen.cells.size())
    return static_cast<int>(screen.cells.size());
  int count = 0;
  // Each comparison adds 0 or 1, so no list is built.
  for (size_t i = 0; i < screen.cells.size(); ++i) count += last_.cells[i] != screen.cells[i];
  return count;
}

std::vector<bool> DrawnFrame::changedRows(const pc::TextScreen& screen) const {
  std::vector<bool> rows(static_cast<size_t>(screen.rows), false);
  // On 80 columns cell 165 marks row 2; the check keeps cells past the last row from indexing
  // outside the flags.
  for (int i : changedCells(screen))
    if (i / screen.columns < screen.rows) rows[static_cast<size_t>(i / screen.columns)] = true;
  return rows;
}

bool DrawnFrame::cursorChanged(const pc::TextScreen& screen) const {
  return !valid_ || last_.cursorRow != screen.cursorRow || last_.cursorColumn != screen.cursorColumn ||
         last_.cursorVisible != screen.cursorVisible;
}

}  // namespace host
