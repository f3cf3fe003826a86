#pragma once
// TXDOCS, the manual viewer: shows the manual appended to its own program
// file page by page, or prints a range of its pages to a device or a file.
#include <cstdint>
#include <string>

#include "pc/dos/program.hpp"

namespace manual {

class TxDocs : public pc::Program {
 public:
  std::string name() const override { return "TXDOCS"; }
  // A transfer area for file names, reads and writes, and the stack.
  uint16_t dataParagraphs() const override { return 0x200; }
  // 0, or 1 when the program file carries no readable manual.
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;
};

}  // namespace manual
