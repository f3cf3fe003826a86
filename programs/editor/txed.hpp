#pragma once
// TXED: the help author's editor. Edits a help file, or the help bound into
// a viewer program, screen by screen, each drawn where and as the viewer
// will draw it, over a TXSAVE capture when one is given.
//   TXED FILE [CAPTURE.BLD]
// Exit code: 0 saved or unchanged, 1 left without saving the changes, 2 a
// file that cannot be edited or a bad tail (one line on standard output).
#include <string>

#include "pc/dos/program.hpp"

namespace editor {

class TxEd : public pc::Program {
 public:
  std::string name() const override { return "TXED"; }
  // Room for the transfer area of whole-file reads and writes.
  uint16_t dataParagraphs() const override { return 0x1000; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;
};

}  // namespace editor
