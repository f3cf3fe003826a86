#pragma once
// A booted machine with the x86 processor, its drive C: a fresh host folder,
// running the real-mode test programs assembled into the build tree.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"

namespace cputest {

// The bytes of an assembled test program ("HELLO.COM"), or of one of
// Debian's DOS programs unpacked for the tests ("LOADLIN.EXE").
std::vector<uint8_t> ProgramBytes(const std::string& name);

class RealMachine {
 public:
  RealMachine();
  ~RealMachine();

  pc::Machine& machine() { return *machine_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Runs the test program from C:\ with the tail; returns its exit code.
  int run(const std::string& name, const std::string& tail = "");
  // What the programs wrote to standard output since the last call.
  std::string output() { return machine_->dos().takeStandardOutput(); }
  // Row (1-based) of the screen as text, trailing blanks kept.
  std::string row(int row) const;

 private:
  std::unique_ptr<pc::Machine> machine_;
  std::filesystem::path folder_;
};

}  // namespace cputest
