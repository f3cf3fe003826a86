#pragma once
// The commands of batch files: REM, PAUSE, GOTO, IF, SHIFT and CALL; and
// SET and PATH, which change the prompt's environment.
#include "programs/prompt/command_line.hpp"
#include "programs/prompt/prompt_session.hpp"

namespace prompt {

void Rem(PromptSession& s, const TypedCommand& c);
void Pause(PromptSession& s, const TypedCommand& c);
void Goto(PromptSession& s, const TypedCommand& c);
void If(PromptSession& s, const TypedCommand& c);
void Shift(PromptSession& s, const TypedCommand& c);
void Call(PromptSession& s, const TypedCommand& c);
void Set(PromptSession& s, const TypedCommand& c);
void Path(PromptSession& s, const TypedCommand& c);

}  // namespace prompt
