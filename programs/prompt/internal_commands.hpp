#pragma once
// The commands the prompt carries out itself, in one table: CD (CHDIR),
// CLS, VER, MEM, ECHO, TYPE, DIR, HELP, LINUX (a command of the host system
// as the foreground program), SET and PATH, the batch file commands (REM,
// PAUSE, GOTO, IF, SHIFT, CALL), EXIT and the drive changes A: to Z:.
#include <string_view>

#include "programs/prompt/command_line.hpp"
#include "programs/prompt/prompt_session.hpp"

namespace prompt {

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
