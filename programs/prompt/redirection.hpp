#pragma once
// Redirection on a command line, as a DOS shell reads it: "< FILE" for
// standard input, "> FILE" or ">> FILE" (appended to) for standard output,
// and "|" between commands, the output of each the input of the next,
// passed through a temporary file as DOS passes it. A redirected handle is
// swapped in with functions 45h and 46h and put back after the command.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/prompt/dos_services.hpp"

namespace prompt {

struct Redirections {
  std::string input;   // empty: standard input as it is
  std::string output;  // empty: standard output as it is
  bool append = false;
};

// The command without its redirections ("type a.txt > b.txt" gives
// "type a.txt " and output b.txt); a later redirection of a handle wins.
std::string TakeRedirections(std::string_view line, Redirections& redirections);

// The commands of a line with "|" between them; one for a line without.
std::vector<std::string> PipedCommands(std::string_view line);

// While it lives, the handle (0 or 1) is the open file given, which it
// closes; the handle's earlier file comes back after.
class RedirectedHandle {
 public:
  RedirectedHandle(DosServices& dos, uint16_t handle, uint16_t file);
  ~RedirectedHandle();
  RedirectedHandle(const RedirectedHandle&) = delete;
  RedirectedHandle& operator=(const RedirectedHandle&) = delete;

 private:
  DosServices& dos_;
  uint16_t handle_;
  uint16_t saved_ = 0;
  bool swapped_ = false;
};

}  // namespace prompt
