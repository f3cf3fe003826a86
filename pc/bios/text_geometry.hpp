#pragma once
// Where the text of the display pages lies in video memory, as the data area
// describes the current mode.
#include <cstdint>

#include "pc/core/memory.hpp"

namespace pc {

struct TextGeometry {
  uint16_t segment = 0xB800;  // B000h when the CRT controller is at 3B4h
  int columns = 80;
  int rows = 25;
  uint16_t pageSize = 0x1000;  // bytes per page

  static TextGeometry current(const Memory& m);

  uint16_t pageOffset(uint8_t page) const { return static_cast<uint16_t>(page * pageSize); }
  uint16_t cellOffset(uint16_t pageStart, int row, int column) const {
    return static_cast<uint16_t>(pageStart + (row * columns + column) * 2);
  }
};

// Bytes per page for a text screen: rows x columns cells, in whole 256-byte units.
uint16_t textPageSize(int columns, int rows);

}  // namespace pc
