// Rectangles of cells: saving and restoring them, filling them with blanks,
// painting their attributes.
#include <algorithm>
#include <cstdint>

#include "screen/kit.hpp"

namespace screen {

namespace {

constexpr uint8_t kBlank = 0x20;

// The cells of a row from left to right, at most limit of them.
size_t RowCells(int left, int right, size_t limit) {
  return right < left ? 0 : std::min(static_cast<size_t>(right - left + 1), limit);
}

}  // namespace

// Copies the active page row by row; i counts the cells already stored, so a short buffer ends the
// copy in mid-row: 10 cells for rows of 4 take 4, 4 and 2. The mouse pointer is hidden meanwhile,
// or its mark on a cell could be saved as part of the text.
void Kit::SaveRect(int top, int left, int bottom, int right, std::span<uint16_t> buffer) {
  Page page = detectedPage(-1);
  MouseHide();
  size_t i = 0;
  for (int row = top; row <= bottom && i < buffer.size(); ++row) {
    size_t count = RowCells(left, right, buffer.size() - i);
    page.memory.readCells(page.offset(row, left), buffer.subspan(i, count));
    i += count;
  }
  MouseShow();
}

// The buffer carries no dimensions, so the rectangle must be as wide as the one it was saved from,
// or the rows come back shifted against each other.
void Kit::RestoreRect(int top, int left, int bottom, int right, std::span<const uint16_t> buffer) {
  Page page = detectedPage(-1);
  MouseHide();
  size_t i = 0;
  for (int row = top; row <= bottom && i < buffer.size(); ++row) {
    size_t count = RowCells(left, right, buffer.size() - i);
    page.memory.writeCells(page.offset(row, left), buffer.subspan(i, count));
    i += count;
  }
  MouseShow();
}

void Kit::FillRect(int top, int left, int bottom, int right, int attribute, int page) {
  Page target = detectedPage(page);
  size_t count = RowCells(left, right, SIZE_MAX);
  for (int row = top; row <= bottom; ++row) target.memory.fill(target.offset(row, left), count, kBlank, attribute);
}

// The cast makes 255 an ordinary attribute here, whereas FillRect hands it on to fill, where it
// keeps the attributes on the screen.
void Kit::PaintRect(int top, int left, int bottom, int right, int attribute) {
  Page page = detectedPage(-1);
  MouseHide();
  size_t count = RowCells(left, right, SIZE_MAX);
  for (int row = top; row <= bottom; ++row) {
    page.memory.writeAttributes(page.offset(row, left), count, static_cast<uint8_t>(attribute));
  }
  MouseShow();
}

}  // namespace screen
