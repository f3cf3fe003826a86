#pragma once
// What the tmux tests of a Linux program as the foreground read back from a
// pane, and whether a program they run is installed.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.hpp"

namespace txtest {

// The pane with colours once the painter has finished: two captures a
// moment apart that agree.
inline std::string SettledCapture(const TmuxPane& pane) {
  std::string last = pane.tmux("capture-pane -p -e -t pane");
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string now = pane.tmux("capture-pane -p -e -t pane");
    if (now == last) return now;
    last = now;
  }
  return last;
}

inline bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace txtest
