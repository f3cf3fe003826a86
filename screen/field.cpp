// Direct printing on page 0 and editing a fixed-length field in place.
#include "screen/key_codes.hpp"
#include "screen/kit.hpp"

namespace screen {

namespace {

constexpr uint16_t kBytesPerRow = 160;  // page 0 of an 80-column screen
constexpr uint16_t kCursorHiddenBits = 0xE000;  // bits 5-7 of the start scan line


}  // namespace

void Kit::PrintAt(std::string_view text, int row, int column, int attribute) {
  VideoMemory video = boxAdapter();
  uint16_t offset = static_cast<uint16_t>((row - 1) * kBytesPerRow + (column - 1) * 2);
  for (char c : text) {
    video.writeCell(offset, static_cast<uint16_t>((attribute & 0xFF) << 8 | static_cast<uint8_t>(c)));
    offset = static_cast<uint16_t>(offset + 2);
  }
}

void Kit::EditField(std::string& field, int attribute) {
  if (field.empty()) return;
  CursorState start = GetCursor();
  int row = cursorRow(start);
  int column = cursorColumn(start);
  SetCursorShape(static_cast<uint16_t>(cursorShape(start) & ~kCursorHiddenBits));
  size_t i = 0;
  for (;;) {
    MoveCursor(row, column + static_cast<int>(i));
    PrintAt(field, row, column, attribute);
    KeyCode key = 0;
    while (key == 0) key = ReadKey();
    if (key == kEnter || key == kEsc) return;
    editKey(field, i, key);
  }
}

// Moves the edit position i or overwrites the character at it; nothing is
// ever inserted or deleted.
void Kit::editKey(std::string& field, size_t& i, KeyCode key) {
  size_t last = field.size() - 1;
  if (key == kLeft || key == kBackspace) {
    if (i > 0) --i;
  } else if (key == kRight) {
    if (i < last) ++i;
  } else if (key > 0) {
    field[i] = static_cast<char>(key);
    if (i < last) ++i;
  }
}

}  // namespace screen
