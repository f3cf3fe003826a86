#pragma once
// A real DOS program (.COM or MZ .EXE) as a program of the machine's DOS:
// DOS builds its PSP, environment and command tail as for a native program,
// in a block sized from the file (64 KiB for a .COM, the load module and its
// minimum extra memory for an EXE); the program then gets the memory DOS
// gives it (all it can for a .COM, up to its maximum for an EXE), its image
// placed and relocated, and runs on the processor until it ends.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pc/cpu/cpu.hpp"
#include "pc/dos/executable.hpp"
#include "pc/dos/exec.hpp"
#include "pc/dos/program.hpp"

namespace pc {

class RealProgram : public Program {
 public:
  RealProgram(Cpu& cpu, std::string name, Executable executable)
      : cpu_(cpu), name_(std::move(name)), exe_(std::move(executable)) {}

  std::string name() const override { return name_; }
  uint16_t codeParagraphs() const override;
  uint16_t dataParagraphs() const override { return 0; }
  // Its run nests in the runs of x86 code in progress (the one that EXECs it).
  bool canStartNow() const override { return cpu_.canNestRun(); }
  int main(Machine& machine, const ProcessInfo& process) override;

 private:
  CpuStart placeCom(Machine& machine, const ProcessInfo& process);
  CpuStart placeExe(Machine& machine, const ProcessInfo& process);

  Cpu& cpu_;
  std::string name_;
  Executable exe_;
};

// The program in a file's bytes, run under the DOS path given ("C:\\HELLO.COM"):
// an EXE by its signature, anything else as a .COM image. Null when the
// machine has no processor or the file is no valid program.
std::shared_ptr<Program> MakeRealProgram(Machine& machine, const std::string& dosPath,
                                         std::span<const uint8_t> file);

// EXEC's loader for real programs and overlays (function 4Bh AL 00h, 03h).
ProgramLoader RealProgramLoader(Machine& machine);

}  // namespace pc
