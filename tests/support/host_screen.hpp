#pragma once
// The screen a host program draws before it calls a viewer, so that what the
// viewer leaves of it can be told cell by cell: in every cell the character
// 40h + row and the attribute 10h + column. With the 1-based cells of a screen
// as the tests read them.
#include <cstdint>
#include <string>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"

namespace txtest {

uint16_t HostCell(int row, int column);  // 1-based
// Into the colour text memory at B800h, all 25 rows of 80 columns.
void DrawHostScreen(pc::Machine& machine);
// Whether every cell shows the host's screen.
bool ShowsHostScreen(const pc::TextScreen& s);

inline uint16_t Cell(const pc::TextScreen& s, int row, int column) { return s.cell(row - 1, column - 1); }
inline uint8_t CharAt(const pc::TextScreen& s, int row, int column) { return Cell(s, row, column) & 0xFF; }
inline uint8_t AttrAt(const pc::TextScreen& s, int row, int column) { return Cell(s, row, column) >> 8; }
std::string TextAt(const pc::TextScreen& s, int row, int column, int count);

}  // namespace txtest
