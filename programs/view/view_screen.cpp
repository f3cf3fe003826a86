/*
 * Draws through the kit, counting rows and columns from 1. Text goes through writeAt, which moves
 * the cursor, so a caller that wants the cursor somewhere must place it after its last write.
 */
#include "programs/view/view_screen.hpp"

#include <string>

namespace view {

namespace {

constexpr char kShade = '\xB1';
constexpr int kShadeColour = 113;  // blue shade on light grey, as the stand-alone viewer's
constexpr int kMonoShadeColour = 7;

}  // namespace

void ViewScreen::drawBackground() {
  const std::string row(kScreenColumns, kShade);
  for (int r = 1; r <= kScreenRows; ++r) writeAt(r, 1, row, mono_ ? kMonoShadeColour : kShadeColour);
}

void ViewScreen::window(int top, int left, int bottom, int right) {
  // The fill covers the frame's cells too, so it has to come before the box.
  kit_.FillRect(top, left, bottom, right, kWindowColour, 0);
  kit_.DrawBox(top, left, bottom, right, 1, kWindowColour, 0);
}

void ViewScreen::writeAt(int row, int column, std::string_view text, int attribute) {
  kit_.MoveCursor(row, column);
  kit_.PrintAttr(text, attribute);
}

void ViewScreen::keyLine(std::string_view keys) {
  // With the leading blank, 79 characters of keys fill the row; longer text is cut.
  std::string bar = " " + std::string(keys.substr(0, kScreenColumns - 1));
  bar.resize(kScreenColumns, ' ');
  writeAt(kScreenRows, 1, bar, kWindowColour);
}

screen::KeyCode ViewScreen::waitKey() {
  screen::KeyCode key = 0;
  while (key == 0) key = kit_.ReadKey();
  return key;
}

}  // namespace view
