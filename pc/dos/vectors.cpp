// DOS's interrupt entry points in segment 0070h: program termination, the
// function dispatcher, the default critical-error and Ctrl-Break handlers,
// absolute disk access (not available on drives over host folders), idle,
// fast console output, the reserved vectors, the command interpreter's entry
// and multiplex.
#include "pc/dos/divide_overflow.hpp"
#include "pc/dos/dosdata.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

constexpr uint8_t kFail = 3;                 // critical-error answer: fail the call
constexpr uint16_t kDiskNotReady = 0x8002;   // timeout (AH 80h), drive not ready (AL 02h)

void place(Kernel& k, uint8_t n, const char* name, NativeCode code) {
  FarPtr entry{dosdata::entryOf(n), kDosSegment};
  k.machine.place(entry, name, std::move(code));
  k.machine.setVector(n, entry);
}

}  // namespace

void placeDosVectors(Kernel& k) {
  place(k, 0x20, "DOS terminate", [&k](Regs&) { k.processes.terminate(0); });
  place(k, 0x21, "DOS functions", [&k](Regs& r) { dosFunction(k, r); });
  // The terminate address: the parent goes on where it started the program.
  place(k, 0x22, "DOS terminate address", [](Regs&) {});
  place(k, 0x23, "DOS Ctrl-Break", [&k](Regs&) { k.processes.terminate(0); });
  // Where DOS would ask "Abort, Retry, Fail": counted, and answered as if F was typed.
  place(k, 0x24, "DOS critical error", [&k](Regs& r) {
    ++k.criticalPrompts;
    r.setAl(kFail);
  });
  for (uint8_t n : {uint8_t{0x25}, uint8_t{0x26}}) {
    place(k, n, "DOS absolute disk access", [](Regs& r) {
      r.ax = kDiskNotReady;
      r.carry = true;
    });
  }
  place(k, 0x27, "DOS stay resident", [&k](Regs& r) {
    k.processes.stayResident(0, static_cast<uint16_t>((uint32_t{r.dx} + 15) / 16));
  });
  place(k, 0x28, "DOS idle", [](Regs&) {});
  place(k, 0x29, "DOS fast console output", [&k](Regs& r) { k.console.write(r.al()); });
  // The network (2Ah) is not installed: its installation check, AH 00h, comes back as it went.
  for (uint8_t n : {uint8_t{0x2A}, uint8_t{0x2B}, uint8_t{0x2C}, uint8_t{0x2D}})
    place(k, n, "DOS reserved", [](Regs&) {});
  // No command interpreter stays resident to take a command line.
  place(k, 0x2E, "DOS command interpreter", [](Regs&) {});
  // Every installation check (AL 00h) comes back unchanged: not installed.
  place(k, 0x2F, "DOS multiplex", [](Regs&) {});
  placeDivideOverflow(k);
}

}  // namespace pc
