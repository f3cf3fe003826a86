#pragma once
// Where the PC screen stands on the terminal. A larger terminal shows it
// centred, with the host's line right below it (or at the top left, as asked
// with --top-left); a terminal one row short shows all rows but one, and the
// rows shown follow the cursor and what the program draws.
#include <vector>

#include "host/paint/terminal_size.hpp"
#include "pc/bios/bios.hpp"

namespace host {

struct ScreenPlace {
  int top = 0;       // the terminal row (0-based) that shows the first PC row shown
  int left = 0;      // the terminal column of the PC screen's first column
  int firstRow = 0;  // the first PC row shown
  int rows = 0;      // how many PC rows are shown

  // The PC cell (row, column, 0-based) under a terminal cell; a cell beside
  // the screen gives the nearest one on its edge.
  struct Cell {
    int row;
    int column;
  };
  Cell cellAt(int terminalRow, int terminalColumn, int screenColumns) const;
  bool operator==(const ScreenPlace&) const = default;
};

// The fewest terminal rows that show a screen of `screenRows` (one short of them).
int fewestRowsFor(int screenRows);

// The place of a screen of screenRows x screenColumns on a terminal of
// `size` that has at least fewestRowsFor(screenRows) rows and screenColumns
// columns: centred, the block of the screen and the hint line below it
// (where there is one and it fits) in the middle; at the top left where
// asked. Its first row shown is `firstRow` where not all rows show, else 0.
ScreenPlace placeScreen(TerminalSize size, int screenRows, int screenColumns, bool hintLine, bool topLeft,
                        int firstRow);

// Where not every row fits, the first row to show of `screen`, after the
// frame whose changed rows are flagged in `changedRows`, when `current` was
// shown first: the rows moved as little as they must to hold the cursor
// (where it shows) and the rows that changed. When the changed rows cannot
// all be held (the screen drawn whole), a row at an end that holds one cell
// alike all along (a blank line, a band of background) is the one left out.
int firstRowToShow(const pc::TextScreen& screen, int rowsShown, int current, const std::vector<bool>& changedRows);

}  // namespace host
