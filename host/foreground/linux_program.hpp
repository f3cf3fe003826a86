#pragma once
// A Linux terminal program as the foreground program of the emulated PC. It
// runs the command (child_process.hpp) in a pseudo-terminal of the PC's text
// screen size, mirrors the child's screen into video memory and gives it the
// keys it reads through the BIOS (INT 16h), letting DOS be idle (INT 28h)
// between its looks, so that resident programs take their hot keys on the
// way and pop up over it as over any DOS program. In a terminal host its
// output also goes to the terminal as it is while no resident program draws
// (host/child_screen.hpp), and mouse reports reach it while it asks for
// them: the terminal host it is given at its making, none when headless. It ends when the child ends, with the child's exit status as its
// return code; a child killed by a signal is reported on standard output
// (return code 128 + the signal); a command that cannot be run gives 127
// and says so.
#include <string>

#include "host/child_screen.hpp"
#include "pc/dos/program.hpp"

namespace foreground {

class LinuxProgram : public pc::Program {
 public:
  static constexpr int kCannotRun = 127;

  explicit LinuxProgram(std::string command, host::ChildScreenHost* screenHost = nullptr)
      : command_(std::move(command)), screenHost_(screenHost) {}

  std::string name() const override { return "LINUX"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  std::string command_;
  host::ChildScreenHost* screenHost_;
};

}  // namespace foreground
