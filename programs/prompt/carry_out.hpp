#pragma once
// Carrying out a command line: its pipes and redirections, then an internal
// command, a batch file or a program file run through DOS's EXEC as a DOS
// shell runs one.
#include <string>
#include <string_view>

#include "programs/prompt/prompt_session.hpp"

namespace prompt {

// Carries out the line; `typed`: every key of it was typed at the keyboard.
void CarryOutLine(PromptSession& session, std::string_view line, bool typed);

// The next line of the batch file running, its parameters put in and shown
// when echo is on; false when no batch file runs (Ctrl-C typed ends them).
bool NextBatchLine(PromptSession& session, std::string& line);

// "C:\>", or "C:\SUB>" in a folder.
std::string PromptText(DosServices& dos);

}  // namespace prompt
