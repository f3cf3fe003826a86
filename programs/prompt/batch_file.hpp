#pragma once
// A batch file (.BAT) as the prompt carries it out: its lines in turn, each
// with %0 to %9 (the file's name as typed and its arguments) and %NAME% (a
// variable of the environment) put in, %% as one %. A line that begins
// with ':' is a label for GOTO; '@' before a command keeps it from being
// shown when echo is on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/prompt/environment.hpp"

namespace prompt {

struct BatchFile {
  std::vector<std::string> lines;
  size_t next = 0;                      // the line carried out next
  std::vector<std::string> parameters;  // %0, %1, ...: SHIFT takes the first away
};

// The lines of the file's bytes: ended by CR LF or LF, the text up to Ctrl-Z.
std::vector<std::string> BatchLines(const std::vector<uint8_t>& bytes);

// The line with its parameters and variables put in. An unknown variable
// and a missing parameter put in nothing.
std::string Substituted(std::string_view line, const std::vector<std::string>& parameters,
                        const PromptEnvironment& environment);

// The line after the label (any case, compared on its first 8 characters).
std::optional<size_t> LineAfterLabel(const BatchFile& batch, std::string_view label);

}  // namespace prompt
