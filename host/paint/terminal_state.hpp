#pragma once
// What the terminal shows of the PC screen, as far as the painter knows: the
// looks of the cells, the pen in use, where the cursor is and whether it shows.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/paint/cell_look.hpp"
#include "host/paint/cursor_moves.hpp"

namespace host {

// The pen in use and the cursor: what each sequence written depends on.
struct Brush {
  std::optional<Pen> pen;  // none when not known
  CursorSpot cursor;
};

// The rows x columns cells of the PC screen shown, standing with their top
// left corner on the terminal's cell (top, left) of a terminal of
// terminalRows x terminalColumns. Rows and columns here count from that
// corner; the brush's cursor is where it is on the terminal.
struct TerminalState {
  enum class CursorShown : uint8_t { Unknown, Shown, Hidden };

  TerminalState() = default;
  // Nothing known yet.
  TerminalState(int rows, int columns, int terminalRows, int terminalColumns, int top = 0, int left = 0)
      : rows(rows), columns(columns), terminalRows(terminalRows), terminalColumns(terminalColumns), top(top),
        left(left), cells(static_cast<size_t>(rows * columns)), known(static_cast<size_t>(rows * columns), 0) {}

  size_t at(int row, int column) const { return static_cast<size_t>(row * columns + column); }
  // The terminal shows the cell as wanted.
  bool showsAlready(int row, int column, const CellLook& wanted) const {
    size_t i = at(row, column);
    return known[i] && looksAlike(cells[i], wanted);
  }

  int rows = 0;
  int columns = 0;
  int terminalRows = 0;
  int terminalColumns = 0;
  int top = 0;
  int left = 0;
  // Whether the screen's lines are the terminal's whole lines.
  bool fillsTheWidth() const { return left == 0 && columns == terminalColumns; }
  std::vector<CellLook> cells;
  std::vector<uint8_t> known;  // 0 where the terminal may show anything
  bool knowsNothing() const {
    for (uint8_t k : known)
      if (k) return false;
    return true;
  }
  Brush brush;
  CursorShown cursorShown = CursorShown::Unknown;
};

}  // namespace host
