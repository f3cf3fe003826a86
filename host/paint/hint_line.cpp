/*
 * Makes the hint printable and writes it at an absolute position, leaving the brush in step with
 * the terminal.
 */
#include "host/paint/hint_line.hpp"

#include <algorithm>

namespace host {

std::string hintLineText(const std::string& programName, const std::string& hint) {
  if (hint.empty()) return {};
  std::string text = programName + "  " + hint;
  std::replace_if(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte > 0x7E;
  }, '?');
  return text;
}

void drawHintLine(const TerminalCapabilities& caps, const std::string& text, int row, int column, int width,
                  TerminalSize size, Brush& brush, std::string& out) {
  // With 80 columns, column 0 and width 80, room is 79.
  int room = std::min(width, size.columns - column - 1);
  if (text.empty() || row >= size.rows || room < 1 || caps.cursorAddress.empty()) return;
  std::string shown = text.substr(0, static_cast<size_t>(room));
  out += caps.resetRendition + expand(caps.cursorAddress, row, column) + caps.sequencesOf(kReverse).on + shown +
         caps.resetRendition;
  // Matches the bytes just sent, so that the next motion can start here; no wrap is pending
  // because the last column was not written.
  brush.pen = Pen{};
  brush.cursor = CursorSpot{row, column + static_cast<int>(shown.size()), true, false};
}

}  // namespace host
