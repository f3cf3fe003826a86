// INT 08h: the timer tick. It counts the ticks since midnight at 0040:006Ch,
// gives programs their INT 1Ch, and acknowledges the interrupt.
#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kTimerEntry = 0xFEA5;
constexpr uint16_t kUserTickEntry = 0xFF53;

void countTick(Memory& m) {
  uint32_t ticks = m.read32(kBiosDataSegment, bda::kTicks) + 1;
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    bda::write8(m, bda::kMidnight, 1);
  }
  m.write32(kBiosDataSegment, bda::kTicks, ticks);
}

void timerInterrupt(Bios& bios, Regs& r) {
  bios.count(0x08, 0);
  Machine& m = bios.machine();
  countTick(m.memory());
  m.interrupt(0x1C, r);
  m.out(0x20, 0x20);
}

}  // namespace

void installTimer(Bios& bios) {
  placeService(bios, 0x08, kTimerEntry, "BIOS timer", [&bios](Regs& r) { timerInterrupt(bios, r); });
  placeService(bios, 0x1C, kUserTickEntry, "BIOS user tick", [&bios](Regs&) { bios.count(0x1C, 0); });
}

}  // namespace pc
