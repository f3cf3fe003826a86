/*
 * Draws a framed window with the viewer's keys and waits for a key; nothing here puts back what
 * the window covered, so the caller draws the screen again.
 */
#include "programs/view/keys_window.hpp"

#include <array>

namespace view {

namespace {

constexpr std::array<const char*, 12> kKeyLines{{
    "Tab, Shift-Tab, arrows  select a link",
    "A letter or a digit     the next link that begins with it",
    "Enter or a click        follow the selected link",
    "PgUp                    back to the screen before",
    "PgDn                    the next screen, where a screen goes on",
    "",
    "/                       search for a word from this screen on",
    "n or F3                 the next screen that holds the word",
    "F1 or ?                 these keys",
    "Esc or a right click    the menu: Contents, Index, Search, Quit",
    "Esc, then q or Esc      leave TXVIEW",
    "(? and n select a link that begins with them, where one does)",
}};

constexpr int kTop = 5;
constexpr int kLeft = 8;
// Text starts at column 10, so a line has 63 columns before it meets the right border.
constexpr int kRight = 73;

}  // namespace

void ShowKeys(ViewScreen& screen) {
  // One row for each line and one for the lower border: twelve lines fill rows 6 to 17 and put the
  // bottom at 18.
  const int bottom = kTop + static_cast<int>(kKeyLines.size()) + 1;
  screen.window(kTop, kLeft, bottom, kRight);
  screen.writeAt(kTop, kLeft + 2, " Keys ", kWindowColour);
  for (size_t k = 0; k < kKeyLines.size(); ++k)
    screen.writeAt(kTop + 1 + static_cast<int>(k), kLeft + 2, kKeyLines[k], kWindowColour);
  screen.keyLine("Press a key to go back to the screen");
  screen.waitKey();
}

}  // namespace view
