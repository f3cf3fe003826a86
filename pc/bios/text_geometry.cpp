/*
 * Derives the text layout from the data area afresh on each call, so callers see mode and font
 * changes at once.
 */
#include "pc/bios/text_geometry.hpp"

#include "pc/bios/data_area.hpp"

namespace pc {

TextGeometry TextGeometry::current(const Memory& m) {
  TextGeometry g;
  g.segment = bda::read16(m, bda::kCrtPort) == 0x3B4 ? 0xB000 : 0xB800;
  g.columns = bda::read16(m, bda::kColumns);
  g.rows = bda::read8(m, bda::kRowsMinusOne) + 1;
  g.pageSize = bda::read16(m, bda::kPageSize);
  return g;
}

uint16_t textPageSize(int columns, int rows) {
  int bytes = columns * rows * 2;
  // 80 x 25 takes 4000 bytes, rounded up to 1000h.
  return static_cast<uint16_t>((bytes + 0xFF) & ~0xFF);
}

}  // namespace pc
