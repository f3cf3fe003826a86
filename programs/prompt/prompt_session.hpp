#pragma once
// What the prompt's commands work with while it runs: the machine and the
// DOS services, the programs it can run, its environment, the exit code of
// the last program (ERRORLEVEL), whether echo is on, and the batch files
// being carried out.
#include <cstdint>
#include <string>
#include <vector>

#include "programs/prompt/batch_file.hpp"
#include "programs/prompt/dos_services.hpp"
#include "programs/prompt/environment.hpp"
#include "programs/prompt/program_registry.hpp"

namespace prompt {

struct PromptSession {
  pc::Machine& machine;
  DosServices& dos;
  const ProgramRegistry& registry;
  PromptEnvironment& environment;
  bool refused = false;    // the last command was no command or program that could run
  uint8_t errorLevel = 0;  // the exit code of the program that ended last
  bool echo = true;        // the prompt and a batch file's commands are shown
  bool blankLines = true;  // a blank line follows a command's output (not under /C)
  bool calling = false;    // CALL: the batch file started next returns to the one running
  std::vector<BatchFile> batches = {};  // running: the innermost last
  bool leaving = false;    // EXIT was given
};

}  // namespace prompt
