/*
 * Splits a command line at its pipes, takes the redirections out of a command, and swaps an open
 * file in for a standard handle while an object lives. The parsing only cuts text; opening the
 * named files is left to the caller.
 */
#include "programs/prompt/redirection.hpp"

namespace prompt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The file name after a redirection sign at `at`; `at` ends past it.
std::string NameAt(std::string_view line, size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  size_t start = at;
  while (at < line.size() && !IsBlank(line[at]) && line[at] != '<' && line[at] != '>') ++at;
  return std::string(line.substr(start, at - start));
}

}  // namespace

std::string TakeRedirections(std::string_view line, Redirections& redirections) {
  std::string command;
  for (size_t at = 0; at < line.size();) {
    char c = line[at];
    if (c != '<' && c != '>') {
      command += c;
      ++at;
      continue;
    }
    // In "sort <in>>out" the name "in" ends at the sign, then ">>" is taken as one sign and sets
    // append.
    bool append = c == '>' && at + 1 < line.size() && line[at + 1] == '>';
    at += append ? 2 : 1;
    std::string name = NameAt(line, at);
    if (c == '<') {
      redirections.input = name;
    } else {
      redirections.output = name;
      redirections.append = append;
    }
  }
  return command;
}

// An empty line gives one empty command, and "a||b" gives "a", "" and "b".
std::vector<std::string> PipedCommands(std::string_view line) {
  std::vector<std::string> commands(1);
  for (char c : line) {
    if (c == '|') {
      commands.emplace_back();
    } else {
      commands.back() += c;
    }
  }
  return commands;
}

RedirectedHandle::RedirectedHandle(DosServices& dos, uint16_t handle, uint16_t file) : dos_(dos), handle_(handle) {
  if (dos.duplicate(handle, saved_) == 0) {
    // If the swap fails, the saved copy is closed here and swapped_ stays false, so the destructor
    // restores nothing.
    swapped_ = dos.forceDuplicate(file, handle) == 0;
    if (!swapped_) dos.close(saved_);
  }
  dos.close(file);
}

RedirectedHandle::~RedirectedHandle() {
  if (!swapped_) return;
  dos_.forceDuplicate(saved_, handle_);
  dos_.close(saved_);
}

}  // namespace prompt
