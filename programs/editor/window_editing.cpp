/*
 * Edits the head of one screen: position, size, box type, colours and the auto link flag. Changes
 * of place, size and box are made on a copy of the head, which replaces the real one only when
 * WindowProblem returns an empty string, so a refused change leaves the screen as it was. Colours
 * and auto linking are written straight into the head.
 */
#include "programs/editor/window_editing.hpp"

#include <algorithm>
#include <cstdlib>

namespace editor {

namespace {

// The head changed as asked, if the window then fits.
std::string Apply(EditScreen& screen, helpfile::ScreenHead head) {
  std::string problem = WindowProblem(head);
  if (problem.empty()) screen.head = head;
  return problem;
}

int LongestLine(const EditScreen& screen) {
  int longest = 0;
  for (const std::string& line : screen.lines) longest = std::max(longest, static_cast<int>(line.size()));
  // Link columns count from 1, so a link at column 5 with length 10 ends at column 14.
  for (const EditLink& link : screen.links) longest = std::max(longest, link.column - 1 + link.length);
  return longest;
}

// The last line that holds text or a link.
int LastLineUsed(const EditScreen& screen) {
  int last = 0;
  for (size_t k = 0; k < screen.lines.size(); ++k) {
    if (!screen.lines[k].empty()) last = static_cast<int>(k + 1);
  }
  for (const EditLink& link : screen.links) last = std::max(last, link.line);
  return last;
}

}  // namespace

std::string MoveWindow(EditScreen& screen, int rows, int columns) {
  helpfile::ScreenHead head = screen.head;
  int top = head.top + rows, left = head.left + columns;
  // Tested while still int: narrowed to uint8_t, -1 would turn into 255.
  if (top < 1 || left < 1) return "the window is at the edge of the screen";
  head.top = static_cast<uint8_t>(top);
  head.left = static_cast<uint8_t>(left);
  return Apply(screen, head);
}

std::string ResizeWindow(EditScreen& screen, int lines, int columns) {
  helpfile::ScreenHead head = screen.head;
  int newLines = head.lines + lines, newWidth = head.width + columns;
  if (newLines < std::max(1, LastLineUsed(screen))) return "the lines below hold text: empty them first";
  // Two columns of the width are not available to text: a longest line of 40 needs a width of 42.
  if (newWidth - 2 < LongestLine(screen)) return "a line is longer than that: shorten it first";
  // Still needed for an empty screen, where a width of 2 passes the test above.
  if (newWidth < 3) return "a window is at least 3 columns wide";
  head.lines = static_cast<uint8_t>(newLines);
  head.width = static_cast<uint8_t>(newWidth);
  std::string problem = Apply(screen, head);
  // Only after the head is accepted, so that the line count follows head.lines. Shrinking drops
  // empty lines only, as LastLineUsed was checked above.
  if (problem.empty()) screen.lines.resize(static_cast<size_t>(newLines));
  return problem;
}

std::string NextBoxType(EditScreen& screen) {
  helpfile::ScreenHead head = screen.head;
  int type = std::abs(head.boxType);
  // Works on the size of the number and puts the sign back after: -2 becomes -3, -4 becomes -1,
  // and 0 becomes 1.
  type = type >= 1 && type < 4 ? type + 1 : 1;
  head.boxType = static_cast<int16_t>(head.boxType < 0 ? -type : type);
  return Apply(screen, head);
}

std::string ToggleShadow(EditScreen& screen) {
  helpfile::ScreenHead head = screen.head;
  head.boxType = static_cast<int16_t>(-head.boxType);
  // Zero has no sign to flip, so it becomes type 1 with the sign set.
  if (head.boxType == 0) head.boxType = -1;
  return Apply(screen, head);
}

void ToggleAutoLink(EditScreen& screen) { screen.head.autoLink = screen.head.autoLink != 0 ? 0 : 1; }

uint8_t ColourOf(const EditScreen& screen, WindowColour which) {
  switch (which) {
    case WindowColour::Box: return screen.head.boxColor;
    case WindowColour::Text: return screen.head.textColor;
    case WindowColour::Link: return screen.head.linkColor;
  }
  return 0;
}

std::string SetColour(EditScreen& screen, WindowColour which, int attribute) {
  // Checked before narrowing, which would turn 300 into 44.
  if (attribute < 1 || attribute > 127) return "colours are 1 to 127 (no blinking)";
  uint8_t value = static_cast<uint8_t>(attribute);
  switch (which) {
    case WindowColour::Box: screen.head.boxColor = value; break;
    case WindowColour::Text: screen.head.textColor = value; break;
    case WindowColour::Link: screen.head.linkColor = value; break;
  }
  return "";
}

}  // namespace editor
