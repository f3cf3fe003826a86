// Frames drawn with the line characters of code page 437.
#include <array>

#include "screen/kit.hpp"

namespace screen {

namespace {

struct BoxCharacters {
  uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Box types 1 to 4; any other type is the one character of every position.
constexpr std::array<BoxCharacters, 4> kBoxes = {{
    {196, 179, 218, 191, 192, 217},  // single
    {205, 186, 201, 187, 200, 188},  // double
    {205, 179, 213, 184, 212, 190},  // double horizontal, single vertical
    {196, 186, 214, 183, 211, 189},  // single horizontal, double vertical
}};

BoxCharacters boxCharacters(int boxType) {
  if (boxType >= 1 && boxType <= 4) return kBoxes[static_cast<size_t>(boxType - 1)];
  uint8_t v = static_cast<uint8_t>(boxType);
  return {v, v, v, v, v, v};
}

}  // namespace

void Kit::DrawBox(int top, int left, int bottom, int right, int boxType, int attribute, int page) {
  Page target = pageOf(boxAdapter(), page);
  BoxCharacters box = boxCharacters(boxType);
  auto put = [&](int row, int column, uint8_t character) {
    target.memory.put(target.offset(row, column), character, attribute);
  };
  auto edge = [&](int row, uint8_t leftCorner, uint8_t rightCorner) {
    put(row, left, leftCorner);
    if (right > left + 1) {
      target.memory.fill(target.offset(row, left + 1), static_cast<size_t>(right - left - 1), box.horizontal, attribute);
    }
    put(row, right, rightCorner);
  };
  edge(top, box.topLeft, box.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    put(row, left, box.vertical);
    put(row, right, box.vertical);
  }
  edge(bottom, box.bottomLeft, box.bottomRight);
}

}  // namespace screen
