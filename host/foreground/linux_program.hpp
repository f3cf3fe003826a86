#pragma once
// A Linux terminal program as the foreground program of the emulated PC. It
// runs the command (child_process.hpp) in a pseudo-terminal of the real
// terminal's size (following its resizes; headless, of the PC's text screen
// size), mirrors the window of the child's screen that holds the cursor into
// video memory (screen_mirror.hpp) and gives it the
// keys it reads through the BIOS (INT 16h), as the terminal sent them,
// letting DOS be idle (INT 28h)
// between its looks, so that resident programs take their hot keys on the
// way and pop up over it as over any DOS program. In a terminal host its
// output also goes to the terminal as it is while no resident program draws
// (host/child_screen.hpp), and mouse reports reach it while it asks for
// them: the terminal host it is given at its making, none when headless. It ends when the child ends, with the child's exit status as its
// return code; a child killed by a signal is reported on standard output
// (return code 128 + the signal); a command that cannot be run gives 127
// and says so. Made to continue the screen (as the prompt's LINUX command
// makes it), the child's terminal starts as the PC's screen stands, its
// cursor where the PC's is, so that its output follows the lines before it
// as a command's output follows a shell's; else it starts blank.
#include <string>

#include "host/child_screen.hpp"
#include "pc/dos/program.hpp"

namespace foreground {

class LinuxProgram : public pc::Program {
 public:
  static constexpr int kCannotRun = 127;

  enum class Start { Blank, ContinuingTheScreen };

  explicit LinuxProgram(std::string command, host::ChildScreenHost* screenHost = nullptr, Start start = Start::Blank)
      : command_(std::move(command)), screenHost_(screenHost), start_(start) {}

  std::string name() const override { return "LINUX"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  std::string command_;
  host::ChildScreenHost* screenHost_;
  Start start_;
};

}  // namespace foreground
