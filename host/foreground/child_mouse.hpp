#pragma once
// Mouse reports from the real terminal for the child: the pointer's moves
// and the buttons pressed and released, given to the model, which reports
// them as xterm does in the mode and encoding the child asked for.
#include "host/foreground/terminal_model.hpp"
#include "host/input/mouse_reports.hpp"

namespace foreground {

class ChildMouse {
 public:
  void report(TerminalModel& model, const host::MouseReport& report);

 private:
  int row_ = -1;
  int column_ = -1;
  bool held_[4] = {};  // by libvterm's button number: 1 left, 2 middle, 3 right
};

}  // namespace foreground
