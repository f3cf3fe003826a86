#pragma once
// The last screen drawn in the terminal, to draw only what changed since.
#include <cstdint>
#include <vector>

#include "pc/bios/bios.hpp"

namespace host {

class DrawnFrame {
 public:
  // The cells (row * columns + column) of the screen that differ from what
  // was drawn; every cell when nothing was drawn yet or the size differs.
  std::vector<int> changedCells(const pc::TextScreen& screen) const;
  // How many cells differ, counted without listing them (the painter needs
  // only the count, on every idle poll).
  int changedCount(const pc::TextScreen& screen) const;
  // One flag a row of the screen: whether any of its cells differ.
  std::vector<bool> changedRows(const pc::TextScreen& screen) const;
  bool cursorChanged(const pc::TextScreen& screen) const;
  // The screen as it now stands in the terminal.
  void remember(const pc::TextScreen& screen) { last_ = screen; valid_ = true; }
  // The terminal was cleared or overwritten: the next screen is drawn whole.
  void forget() { valid_ = false; }

 private:
  pc::TextScreen last_;
  bool valid_ = false;
};

}  // namespace host
