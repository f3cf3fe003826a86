#pragma once
// TXEXAMPL: a small host program that shows how a DOS program calls the
// viewer routine. It draws its own screen, calls TxViewOvrM on F1 with the
// help file named in its command tail (TARVIX.HLP when none is given), and
// afterwards says whether its screen came back exactly; Esc ends it.
#include <string>

#include "pc/dos/program.hpp"

namespace example {

class HostExample : public pc::Program {
 public:
  std::string name() const override { return "TXEXAMPL"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;
};

}  // namespace example
