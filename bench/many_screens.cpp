/*
 * Makes a help source of any number of near-identical screens in memory, named S1 onwards, whose
 * links lead from the first screen to the last and from every other back to the first.
 */
#include "bench/many_screens.hpp"

#include <string>

#include "helpfile/text_expansion.hpp"

namespace txbench {

helpfile::HelpSource ManyScreens(int count) {
  helpfile::HelpSource help;
  help.links = {{static_cast<uint16_t>(count), "to the last screen"}, {1, "to the first screen"}};
  for (int s = 0; s < count; ++s) {
    helpfile::ScreenSource screen;
    screen.head = {.left = 5, .top = 2, .width = 60, .boxType = -2, .boxColor = 0x1E, .textColor = 0x1F,
                   .linkColor = 0x30, .autoLink = 1};
    for (int line = 1; line <= 20; ++line) {
      screen.storedLines.push_back(
          helpfile::EncodeText("Line " + std::to_string(line) + " of a screen,   with some      runs.").value());
      if (line % 2 == 0) {
        // Link numbers count from 1 in help.links, so screen S1 takes the first entry and the rest
        // the second.
        uint16_t link = s == 0 ? 1 : 2;
        screen.slots.push_back({.column = 40, .line = static_cast<uint8_t>(line), .linkNo = link});
      }
    }
    screen.name = "S" + std::to_string(s + 1);
    help.screens.push_back(screen);
  }
  return help;
}

}  // namespace txbench
