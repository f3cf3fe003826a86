/*
 * Redraws stdscr from the PC screen by difference: the remembered frame yields the changed cells,
 * these are put into stdscr, and refresh sends them out before the frame is remembered anew. A
 * terminal below the needed size takes another path, which leaves the frame forgotten. Curses must
 * already be set up, as COLS and LINES are read first.
 */
#include "host/painter.hpp"

#include <curses.h>

#include "pc/script/cp437.hpp"

namespace host {

std::string tooSmallMessage(int columnsNeeded, int rowsNeeded, int columns, int rows) {
  return "Tarvix needs a terminal of at least " + std::to_string(columnsNeeded) + " x " + std::to_string(rowsNeeded) +
         " (now " + std::to_string(columns) + " x " + std::to_string(rows) + ")";
}

int ScreenPainter::paint(const pc::TextScreen& screen) {
  if (COLS < screen.columns || LINES < screen.rows) {
    showTooSmall(screen);
    return 0;
  }
  // The message overwrote cells, so the remembered frame no longer matches stdscr.
  if (!message_.empty()) {
    message_.clear();
    erase();
    frame_.forget();
  }
  std::vector<int> changed = frame_.changedCells(screen);
  bool cursorMoved = frame_.cursorChanged(screen);
  if (changed.empty() && !cursorMoved) return 0;
  // With 80 columns, index 165 is row 2, column 5.
  for (int i : changed) drawCell(i / screen.columns, i % screen.columns, screen.cells[static_cast<size_t>(i)]);
  // Comes after the cells, since mvadd_wch moves the cursor too.
  drawCursor(screen);
  refresh();
  frame_.remember(screen);
  return static_cast<int>(changed.size());
}

void ScreenPainter::drawCell(int row, int column, uint16_t cell) {
  // The high byte is the attribute, the low byte the character: 0x1F41 splits into 0x1F and 0x41.
  CursesLook look = cursesLook(lookOfAttribute(static_cast<uint8_t>(cell >> 8), monochrome_), depth_);
  wchar_t text[2] = {look.blank ? L' ' : static_cast<wchar_t>(pc::cp437Glyph(static_cast<uint8_t>(cell & 0xFF))),
                     L'\0'};
  cchar_t c;
  setcchar(&c, text, look.attributes, look.pair, nullptr);
  // The bottom right cell of a terminal of exactly the screen's size cannot
  // be written without scrolling as far as ncurses knows; it still draws it.
  mvadd_wch(row, column, &c);
}

void ScreenPainter::drawCursor(const pc::TextScreen& screen) {
  bool onScreen = screen.cursorRow >= 0 && screen.cursorRow < screen.rows && screen.cursorColumn >= 0 &&
                  screen.cursorColumn < screen.columns;
  bool visible = screen.cursorVisible && onScreen;
  curs_set(visible ? 1 : 0);
  if (visible) move(screen.cursorRow, screen.cursorColumn);
}

void ScreenPainter::showTooSmall(const pc::TextScreen& screen) {
  std::string message = tooSmallMessage(screen.columns, screen.rows, COLS, LINES);
  // A further resize changes the numbers in the text, so it is drawn again.
  if (message == message_) return;
  message_ = message;
  frame_.forget();
  erase();
  curs_set(0);
  mvaddstr(0, 0, message.c_str());
  refresh();
}

}  // namespace host
