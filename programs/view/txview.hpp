#pragma once
// TXVIEW: views a help file, or the help bound into a program, with the
// viewer routine and a reader's keys of its own (F1 or ? the keys, / a
// search from the screen shown, n or F3 the next screen holding the word:
// reading.hpp), and on Esc offers a menu: Contents, Index (the screen names
// in name-index order, each with its first line), Search (the screens whose
// text holds a phrase) and Quit.
//   TXVIEW FILE [SCREEN] [/B]   SCREEN: a number or a name (any case); /B mono
//   TXVIEW /L FILE              each screen's number, name and first line
//   TXVIEW /S FILE PHRASE       each screen holding PHRASE: number, name, line
// Exit code: 0 shown or found, 1 nothing found (or no such screen), 2 a file
// that cannot be opened, is no help file or has no screens, or a bad tail.
// Every failure is one line on standard output naming the file.
#include <string>

#include "pc/dos/program.hpp"

namespace view {

constexpr int kExitFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitBadFile = 2;

class TxView : public pc::Program {
 public:
  std::string name() const override { return "TXVIEW"; }
  // Room for the transfer area of the file reads, which read the file in blocks.
  uint16_t dataParagraphs() const override { return 0x1000; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;
};

}  // namespace view
