#pragma once
// The --help text of the stand-alone viewers and their bound copies.
#include <string>

namespace apps {

inline std::string StandAloneAbout(const std::string& what) {
  return what + ".\n"
         "Shows the help bound into its own program file (bind one with txbind):\n"
         "screen 1 over a shaded screen, then the screens its links lead to.\n"
         "DOS arguments: /B  monochrome colours.\n"
         "Keys: Tab, Space, the arrows or a first letter select a link; Enter or a\n"
         "click follows it; PgUp goes back; PgDn pages on where the screen allows;\n"
         "Esc or a right click gives the screen back.\n";
}

}  // namespace apps
