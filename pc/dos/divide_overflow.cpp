// DOS's handler for INT 0, which the processor raises when a division
// overflows: the message on the console, then the program ends as by
// Ctrl-Break (its INT 23h, which by default terminates it).
#include "pc/dos/divide_overflow.hpp"

namespace pc {

namespace {
constexpr uint16_t kDivideOverflowEntry = 0x0180;
constexpr char kMessage[] = "\r\nDivide overflow\r\n";
}  // namespace

void placeDivideOverflow(Kernel& k) {
  FarPtr entry{kDivideOverflowEntry, kDosSegment};
  k.machine.place(entry, "DOS divide overflow", [&k](Regs& r) {
    for (const char* c = kMessage; *c; ++c) k.console.write(static_cast<uint8_t>(*c));
    k.machine.interrupt(0x23, r);
  });
  k.machine.setVector(0x00, entry);
}

}  // namespace pc
