/*
 * Splits a command line into an upper-case word for looking the command up, and the text after it
 * with its case kept. The split comes at the first blank, or earlier where a folder command or
 * ECHO runs straight into its argument.
 */
#include "programs/prompt/command_line.hpp"

namespace prompt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DosUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

namespace {

// "CD.." and "CD\" are CD with what follows, as DOS reads them; "ECHO." is
// ECHO with what follows.
size_t FolderCommandEnd(std::string_view word) {
  for (std::string_view name : {"CD", "CHDIR", "ECHO"}) {
    // The size test comes first so that the character after the name exists; a plain "CD" keeps
    // its full length.
    if (word.size() > name.size() && DosUpper(word.substr(0, name.size())) == name &&
        (word[name.size()] == '.' || word[name.size()] == '\\')) {
      return name.size();
    }
  }
  return word.size();
}

}  // namespace

TypedCommand ParseTypedCommand(std::string_view line) {
  std::string_view rest = line;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  // For "cd.. " the end moves from 4 to 2: word "CD", tail ".. ", arguments "..".
  end = FolderCommandEnd(rest.substr(0, end));
  TypedCommand command;
  command.word = DosUpper(rest.substr(0, end));
  command.tail = std::string(rest.substr(end));
  command.arguments = std::string(Trimmed(command.tail));
  return command;
}

}  // namespace prompt
