#pragma once
// A stretch of code run with interrupts disabled (PUSHF, CLI ... POPF): the
// interrupt flag is put back as it was when the stretch ends.
#include "pc/core/machine.hpp"

namespace resident {

class InterruptsDisabled {
 public:
  explicit InterruptsDisabled(pc::Machine& machine) : machine_(machine), wasEnabled_(machine.interruptsEnabled()) {
    machine_.cli();
  }
  ~InterruptsDisabled() {
    if (wasEnabled_) machine_.sti();
  }
  InterruptsDisabled(const InterruptsDisabled&) = delete;
  InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;

 private:
  pc::Machine& machine_;
  bool wasEnabled_;
};

}  // namespace resident
