#include "fuzz/support/dos_call_counter.hpp"

namespace txfuzz {

DosCallCounter::DosCallCounter(pc::Machine& machine, uint8_t function, pc::FarPtr at) {
  pc::FarPtr dos = machine.vector(0x21);
  machine.place(at, "DOS call counter", [&machine, function, dos, count = count_](pc::Regs& r) {
    if (r.ah() == function) ++*count;
    machine.jump(dos, r);
  });
  machine.setVector(0x21, at);
}

}  // namespace txfuzz
