#pragma once
// A line typed at the prompt: the command word and what follows it.
#include <string>
#include <string_view>

namespace prompt {

struct TypedCommand {
  std::string word;       // upper case; empty for a blank line
  std::string tail;       // everything after the word, as typed
  std::string arguments;  // the tail without its leading and trailing blanks
  bool typed = false;     // every key of the line was typed at the keyboard
};

TypedCommand ParseTypedCommand(std::string_view line);

// DOS's upper case: the letters a to z.
std::string DosUpper(std::string_view text);

}  // namespace prompt
