#pragma once
// What TXVIEW's own screens are made of, in the style of TXDOCS's menu:
// a background, windows framed by a single line in black on white, a key
// line on row 25, and waiting for a key.
#include <string_view>

#include "screen/kit.hpp"

namespace view {

constexpr int kWindowColour = 112;   // black on white
constexpr int kChosenColour = 7;     // the entry the bar stands on: grey on black
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

class ViewScreen {
 public:
  ViewScreen(screen::Kit& kit, bool mono) : kit_(kit), mono_(mono) {}

  screen::Kit& kit() { return kit_; }
  bool mono() const { return mono_; }
  // Rows 1 to 25 in the shaded background the help windows stand over.
  void drawBackground();
  void window(int top, int left, int bottom, int right);
  void writeAt(int row, int column, std::string_view text, int attribute);
  // Row 25: a blank, the keys, blanks to column 80.
  void keyLine(std::string_view keys);
  screen::KeyCode waitKey();

 private:
  screen::Kit& kit_;
  bool mono_;
};

}  // namespace view
