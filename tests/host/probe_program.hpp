#pragma once
// A small DOS program for the host's tests. It writes its command tail into
// video memory on row 1 ("TAIL:[...]") and "HOSTPROBE" to standard output,
// shows the code page 437 glyphs and the attributes on rows 3-12, then reads
// keys through INT 16h function 10h until Esc: row 14 shows each key's
// scan code and character in hex, row 15 the characters typed, row 16 the
// mouse pointer's cell and buttons (INT 33h function 03h) after each poll,
// row 17 the BIOS tick count after each key. Function 01h (key ready?) is
// polled between reads, as the viewers poll. With /H in its tail it hooks
// INT 1Ch, as a program that waits on ticks does; with /P it writes a line to
// the printer (handle 4) and leaves the job open.
#include <memory>

#include "pc/dos/program.hpp"

namespace hosttest {

class ProbeProgram : public pc::Program {
 public:
  enum class Ending { ReturnOnEsc, StayResidentOnEsc, Fault };
  explicit ProbeProgram(Ending ending = Ending::ReturnOnEsc, std::string name = "HOSTPROBE")
      : ending_(ending), name_(std::move(name)) {}
  std::string name() const override { return name_; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  Ending ending_;
  std::string name_;
};

}  // namespace hosttest
