#pragma once
// The terminal taken over through ncursesw for the emulated screen: UTF-8
// locale, alternate screen, no echo, keys decoded, mouse reports, colours.
// It is given back on every way out: normal return, exceptions, and signals.
// ncurses itself restores the terminal on SIGINT and SIGTERM (and exits), stops
// and redraws on SIGTSTP, and reports SIGWINCH as KEY_RESIZE; SIGHUP and the
// crash signals restore it here, then take their default action.
#include <cstdio>
#include <memory>
#include <string>

#include <curses.h>

#include "host/colours.hpp"

namespace host {

class Terminal {
 public:
  // Takes over the terminal of the given type (null: $TERM) on these
  // streams. Null, with a message in error, when that cannot be done.
  static std::unique_ptr<Terminal> open(const char* type, std::FILE* out, std::FILE* in, bool mouse,
                                        std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  ColourDepth depth() const { return depth_; }
  int inputDescriptor() const { return inputFd_; }
  // True once after the process was stopped and continued (SIGTSTP, SIGCONT).
  bool takeContinued();
  // Reporting of every pointer move (xterm mode 1003), which ncurses leaves
  // to terminfo entries of its own.
  void reportMoves();

 private:
  Terminal(SCREEN* screen, std::FILE* out, int inputFd) : screen_(screen), out_(out), inputFd_(inputFd) {}
  void setUp(bool mouse);

  SCREEN* screen_;
  std::FILE* out_;
  int inputFd_;
  ColourDepth depth_ = ColourDepth::None;
  bool moves_ = false;
};

}  // namespace host
