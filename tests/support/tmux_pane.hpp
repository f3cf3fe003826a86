#pragma once
// A program in a real terminal for end-to-end tests: one tmux pane (of
// 80 x 25 unless told) on a tmux server of its own, with TERM=xterm-256color. Keys are
// sent to the pane and what a person sees is read back from it. The pane's
// shell prints "EXIT=<status>" when the program ends and stays open; the
// server goes away with the object.
#include <string>

namespace txtest {

struct PaneProgram {
  std::string before{};                     // shell commands run first, e.g. "cd DIR && "
  std::string locale = "LANG=C LC_ALL=";    // put in the program's environment
  std::string commandLine{};                // the program and its arguments
  int columns = 80;                         // the pane's size at the start
  int rows = 25;
};

class TmuxPane {
 public:
  // Whether tmux is installed; tests skip without it.
  static bool installed();

  // Starts the program; `server` names the tmux server (the process id is added).
  TmuxPane(const std::string& server, const PaneProgram& program);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // A tmux command on this server; its output and error text.
  std::string tmux(const std::string& args) const;
  // Keys by tmux's names, separated by spaces ("Enter", "C-PgUp", "a Q").
  void keys(const std::string& names) const;
  // Text sent as it stands, byte for byte.
  void type(const std::string& text) const;
  void resize(int columns, int rows) const;
  // The pane's text, one line of the screen a line.
  std::string screen() const;
  // A tmux format expanded for the pane ("#{alternate_on}"), with its newline.
  std::string format(const std::string& format) const;
  // Waits up to ten seconds (the sanitizer builds start slowly on a busy
  // machine) for the text to be on the screen, or with `shown` false, gone.
  bool waitFor(const std::string& text, bool shown = true) const;
  // The process id of the program of that name run by the pane's shell;
  // empty when there is none.
  std::string childPid(const std::string& program) const;

 private:
  std::string server_;
};

}  // namespace txtest
