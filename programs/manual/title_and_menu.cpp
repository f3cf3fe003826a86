/*
 * Draws the two opening screens and turns a key into an answer for the caller. Both draw the
 * window first and the texts over it, then park the cursor one blank after the prompt before
 * waiting.
 */
#include "programs/manual/title_and_menu.hpp"

#include "screen/key_codes.hpp"

namespace manual {

using screen::kEsc;

bool ShowTitle(DocsScreen& screen, const Manual& manual) {
  screen.window(7, 10, 17, 70, kWindowColour);
  screen.writeAt(9, 33, "Quillet DOC's", kWindowColour);
  screen.writeAt(11, 20, "This is the complete instruction manual", kWindowColour);
  screen.writeAt(12, 27, "for the following program.", kWindowColour);
  screen.writeAt(15, 22, manual.title(), kTitleColour);
  screen.statusLine("Press a key to continue,  Esc-Quit");
  screen.kit().MoveCursor(25, 37);
  return screen.waitKey() != kEsc;
}

MenuChoice ChooseFromMenu(DocsScreen& screen) {
  // Repainting everything on entry lets the menu return over whatever the pager or the print
  // dialog left on the screen.
  screen.drawBackground();
  screen.window(6, 16, 16, 64, kWindowColour);
  // This frame shares the window's bottom and side borders, dividing off a strip for the prompt.
  screen.frame(14, 16, 16, 64, kWindowColour);
  screen.writeAt(8, 28, "1) - View Manual on Screen", kKeepColour);
  screen.writeAt(10, 28, "2) - Print Manual", kKeepColour);
  screen.writeAt(12, 28, "3) - Quit", kKeepColour);
  screen.writeAt(15, 29, "Enter Selection:", kKeepColour);
  for (;;) {
    // Other keys come back here, so the cursor is set again before the next wait.
    screen.kit().MoveCursor(15, 46);
    switch (screen.waitKey()) {
      case '1': return MenuChoice::View;
      case '2': return MenuChoice::Print;
      case '3': return MenuChoice::Quit;
      default: break;
    }
  }
}

}  // namespace manual
