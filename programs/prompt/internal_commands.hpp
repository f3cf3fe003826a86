#pragma once
// The commands the prompt carries out itself: CD (CHDIR), CLS, VER, MEM,
// ECHO, TYPE, DIR, HELP, LINUX (a command of the host system as the
// foreground program) and the drive changes A: to Z:. EXIT is the prompt's
// own loop.
#include <string_view>

#include "programs/prompt/command_line.hpp"
#include "programs/prompt/dos_services.hpp"
#include "programs/prompt/program_registry.hpp"

namespace prompt {

// What a command works with while the prompt runs.
struct PromptSession {
  pc::Machine& machine;
  DosServices& dos;
  const ProgramRegistry& registry;
  bool refused = false;  // the last command was no command or program that could run
};

struct InternalCommand {
  std::string_view name;
  void (*run)(PromptSession& session, const TypedCommand& command);
  bool blankLineAfter;  // CLS leaves the prompt at the top of the screen
};

// The internal command a word names, or null.
const InternalCommand* FindInternalCommand(const std::string& word);

// The message DOS's own shell gives for an error code of a file operation.
std::string_view FileErrorMessage(uint16_t error);

}  // namespace prompt
