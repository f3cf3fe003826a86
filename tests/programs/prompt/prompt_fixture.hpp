#pragma once
// The DOS prompt in a booted PC, run headless on a key script: drive C: and
// drive T: (the executables) are temporary host folders, the programs it may
// run are test programs registered by kind, and program files are made with
// an identity block wherever a test wants it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "tests/support/host_folder.hpp"
#include "programs/prompt/program_registry.hpp"

namespace txdostest {

// A program file of `size` filler bytes with an identity block of the kind
// (blank-padded to 8) and name field at `blockAt`; no block when blockAt is
// negative.
std::vector<uint8_t> ProgramBytes(const std::string& kind, const std::string& nameField, size_t size,
                                  long blockAt);

// The script that types a line and presses Enter.
std::string Typed(const std::string& line);

// What a test program saw when it ran.
struct ProgramRun {
  std::string nameField;
  std::string programPath;  // from behind its environment
  std::string tail;
};

class Prompt : public ::testing::Test {
 protected:
  Prompt() { Boot({}); }

  void Boot(const pc::MachineConfig& config);
  // Puts a program file on drive C: or T:.
  void PutProgram(char drive, const std::string& name, const std::string& kind,
                  const std::string& nameField = "12345678.EXE");
  // Runs the prompt until EXIT or until the script runs out; returns what it
  // wrote to standard output.
  std::string Run(const std::string& script);
  // A screen row (1-based) without trailing blanks.
  std::string Row(int row) const;

  std::unique_ptr<pc::Machine> machine;
  txtest::HostFolder driveC;
  txtest::HostFolder driveT;
  prompt::ProgramRegistry registry;
  std::vector<ProgramRun> runs;          // of the test programs, in order
  std::optional<std::string> waiting;    // who waited when the script ran out
  int exitCode = -1;                     // the prompt's, when it ended by itself
};

}  // namespace txdostest
