#pragma once
// A screen of a help file as it is shown: its window, colours, text lines
// and links.
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

struct ViewLink {
  int16_t target = 0;  // the screen the link leads to
  uint8_t line = 0;    // text line, from 1
  uint8_t column = 0;  // character of the line where the text begins, from 1
  uint16_t length = 0; // characters of the link text
  int16_t letter = 0;  // first character that is no blank or NUL, a-z as A-Z; -1 for none

  // line * 256 + column: links are measured against each other by it.
  int position() const { return line << 8 | column; }
};

struct ScreenView {
  int16_t boxTop = 0;  // the top-left border cell, after placement
  int16_t boxLeft = 0;
  int16_t boxBottom = 0;  // boxTop + lines + 1
  int16_t boxRight = 0;   // boxLeft + width + 1
  uint16_t lines = 0;     // text lines inside the border
  uint16_t width = 0;     // text columns inside the border
  int16_t boxType = 1;    // |boxType| is the box; negative: with a shadow
  uint16_t boxColor = 0;
  uint16_t textColor = 0;
  uint16_t linkColor = 0;
  uint16_t selectAttr = 0;  // the selected link's bar
  uint16_t markAttr = 0;    // the scroll marks
  uint16_t autoLink = 0;    // non-zero: PgDn shows the next screen
  uint16_t slotCount = 0;
  std::vector<std::string> text;  // lines 1..lines, each `width` characters, link texts written in
  std::vector<ViewLink> links;    // 1..slotCount, in slot order
  int16_t highlighted = 0;        // the link painted in selectAttr; 0 = none

  const ViewLink& link(int k) const { return links[static_cast<size_t>(k - 1)]; }
};

}  // namespace viewer
