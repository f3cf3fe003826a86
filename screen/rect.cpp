// Rectangles of cells: saving and restoring them, filling them with blanks,
// painting their attributes.
#include "screen/kit.hpp"

namespace screen {

namespace {
constexpr uint8_t kBlank = 0x20;
}

void Kit::SaveRect(int top, int left, int bottom, int right, std::span<uint16_t> buffer) {
  Page page = detectedPage(-1);
  MouseHide();
  size_t i = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right && i < buffer.size(); ++column)
      buffer[i++] = page.memory.readCell(page.offset(row, column));
  }
  MouseShow();
}

void Kit::RestoreRect(int top, int left, int bottom, int right, std::span<const uint16_t> buffer) {
  Page page = detectedPage(-1);
  MouseHide();
  size_t i = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right && i < buffer.size(); ++column)
      page.memory.writeCell(page.offset(row, column), buffer[i++]);
  }
  MouseShow();
}

void Kit::FillRect(int top, int left, int bottom, int right, int attribute, int page) {
  Page target = detectedPage(page);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) target.memory.put(target.offset(row, column), kBlank, attribute);
  }
}

void Kit::PaintRect(int top, int left, int bottom, int right, int attribute) {
  Page page = detectedPage(-1);
  MouseHide();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column)
      page.memory.writeAttribute(page.offset(row, column), static_cast<uint8_t>(attribute));
  }
  MouseShow();
}

}  // namespace screen
