/*
 * Puts a counting handler in front of INT 21h that jumps on to the earlier vector. The handler
 * shares ownership of the count, so it doesn't reach into the counter object.
 */
#include "fuzz/support/dos_call_counter.hpp"

namespace txfuzz {

DosCallCounter::DosCallCounter(pc::Machine& machine, uint8_t function, pc::FarPtr at)
    : machine_(machine), at_(at), previous_(machine.vector(0x21)) {
  machine.place(at, "DOS call counter", [&machine, function, dos = previous_, count = count_](pc::Regs& r) {
    if (r.ah() == function) ++*count;
    machine.jump(dos, r);
  });
  machine.setVector(0x21, at);
}

DosCallCounter::~DosCallCounter() {
  // Restores the vector only while it still points here, so a hook set later isn't cut off.
  if (machine_.vector(0x21) == at_) machine_.setVector(0x21, previous_);
  if (machine_.hasCodeAt(at_)) machine_.removeCodeIn(at_.linear(), at_.linear() + 1);
}

}  // namespace txfuzz
