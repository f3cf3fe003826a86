// Strings into and out of consecutive cells.
#include <algorithm>
#include <cstring>
#include <vector>

#include "screen/kit.hpp"

namespace screen {

namespace {
constexpr uint8_t kBlank = 0x20;
}

// Starts at the cursor, whose 0-based row and column become the 1-based ones that offset takes.
// The characters go into consecutive cells as they are: CR or LF is stored, not obeyed, and the
// cursor is not moved.
void Kit::PrintAttr(std::string_view text, int attribute) {
  Page page = detectedPage(-1);
  pc::Regs cursor = readCursor(page.number);
  uint16_t offset = page.offset(cursor.dh() + 1, cursor.dl() + 1);
  MouseHide();
  page.memory.putText(offset, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), attribute);
  MouseShow();
}

void Kit::PrintLines(std::span<const std::string> lines, int rowCount, int firstChar, int width, int attribute,
                     int page) {
  Page target = detectedPage(page);
  pc::Regs cursor = readCursor(target.number);
  int top = cursor.dh() + 1;
  int left = cursor.dl() + 1;
  // A width below 1 gives an empty row, and then no cell is written.
  std::vector<uint8_t> row(static_cast<size_t>(std::max(width, 0)));
  for (int i = 0; i < rowCount; ++i) {
    size_t index = static_cast<size_t>(i);
    std::string_view line = index < lines.size() ? std::string_view(lines[index]) : std::string_view();
    // Characters firstChar .. firstChar + width - 1 of the line (1-based), blanks where it has none.
    std::fill(row.begin(), row.end(), kBlank);
    long from = std::max<long>(firstChar, 1);
    // With a line of 6 characters, firstChar 3 and width 10 copy characters 3 to 6 to the start of
    // the row. firstChar -1 and width 5 copy characters 1 to 3 behind two blanks.
    long to = std::min<long>(static_cast<long>(firstChar) + width - 1, static_cast<long>(line.size()));
    if (from <= to) {
      std::memcpy(row.data() + (from - firstChar), line.data() + (from - 1), static_cast<size_t>(to - from + 1));
    }
    target.memory.putText(target.offset(top + i, left), row, attribute);
  }
}

// The length text has on entry decides how many characters are read; an empty string reads none.
void Kit::ReadScreenText(int row, int column, std::string& text, int page) {
  Page source = detectedPage(page);
  uint16_t offset = source.offset(row, column);
  for (char& c : text) {
    c = static_cast<char>(source.memory.readCharacter(offset));
    offset = static_cast<uint16_t>(offset + 2);
  }
}

}  // namespace screen
