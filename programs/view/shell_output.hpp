#pragma once
// TXVIEW's lines on standard output, for a shell user who wants a topic
// without the screen: the list of every screen, the matches of a search,
// and the one line of a failure.
#include <string>
#include <string_view>

#include "pc/core/machine.hpp"
#include "programs/view/help_catalog.hpp"

namespace view {

class ShellOutput {
 public:
  // buffer: the program's line buffer of `capacity` bytes; longer lines are cut.
  ShellOutput(pc::Machine& machine, pc::FarPtr buffer, uint16_t capacity)
      : machine_(machine), buffer_(buffer), capacity_(capacity) {}

  void line(std::string_view text);
  // "NUMBER  NAME  FIRST LINE" for every screen; returns the exit code.
  int list(HelpCatalog& catalog);
  // "NUMBER  NAME  LINE" for every screen holding phrase, or one line
  // saying none does; returns the exit code.
  int search(HelpCatalog& catalog, std::string_view phrase);

 private:
  // Lines of a listing gather until the buffer is full, then go out in one write.
  void queue(std::string_view text);
  void flush();

  pc::Machine& machine_;
  pc::FarPtr buffer_;
  uint16_t capacity_;
  std::string pending_;  // whole lines, CR LF each, at most capacity_ bytes
};

}  // namespace view
