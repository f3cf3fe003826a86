#pragma once
// The --help text of the resident viewers and their bound copies, with the
// hot key bound to this copy.
#include <string>

#include "apps/viewer_help.hpp"

namespace apps {

inline std::string ResidentAbout(const std::string& what) {
  std::string hotKey = BoundHotKeyName();
  return what + ".\n"
         "Stays resident with the help bound into its own program file (bind one with\n"
         "txbind) and pops up on its hot key over the program in the foreground, on the\n"
         "screen named by the word under the cursor; the run goes on at the DOS prompt\n"
         "(or in the Linux command of --run).\n" +
         (hotKey.empty() ? std::string("No help is bound to this copy.\n") : "Hot key of this copy: " + hotKey + ".\n") +
         "DOS arguments: /B  monochrome colours;  /U  remove the resident copy.\n"
         "Keys in the pop-up: as in the stand-alone viewer (Tab, arrows, first letters,\n"
         "Enter, PgUp, PgDn); Esc gives the screen back.\n";
}

}  // namespace apps
