// INT 08h: the timer tick. It counts the ticks since midnight at 0040:006Ch,
// gives programs their INT 1Ch, and acknowledges the interrupt. While INT 08h
// and INT 1Ch lead to the BIOS's own handlers (nobody hooked them, or the
// hooks say they would only pass the tick on) a tick only counts, so an idle
// host may count the ticks of a long wait at once instead of delivering each.
#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kTimerEntry = 0xFEA5;
constexpr uint16_t kUserTickEntry = 0xFF53;
// Hooks followed before a chain is taken as one that does something: far
// more than a PC's resident programs, and an end to a chain that loops.
constexpr int kMostHooksFollowed = 32;

void addTicks(Memory& m, uint64_t n) {
  uint64_t ticks = m.read32(kBiosDataSegment, bda::kTicks) + n;
  if (ticks >= bda::kTicksPerDay) {
    ticks %= bda::kTicksPerDay;
    bda::write8(m, bda::kMidnight, 1);
  }
  m.write32(kBiosDataSegment, bda::kTicks, static_cast<uint32_t>(ticks));
}

void timerInterrupt(Bios& bios, Regs& r) {
  bios.count(0x08, 0);
  Machine& m = bios.machine();
  addTicks(m.memory(), 1);
  m.interrupt(0x1C, r);
  m.out(0x20, 0x20);
}

// Whether a tick at this handler reaches the BIOS's own one untouched:
// each hook on the way is native code that says it would only pass it on.
bool tickOnlyReaches(const Machine& machine, FarPtr handler, FarPtr bios) {
  for (int hooks = 0; hooks < kMostHooksFollowed; ++hooks) {
    if (handler == bios) return true;
    const NamedCode* code = machine.placedAt(handler);
    if (!code || !code->passesTickTo) return false;
    std::optional<FarPtr> next = code->passesTickTo();
    if (!next) return false;
    handler = *next;
  }
  return false;
}

}  // namespace

void installTimer(Bios& bios) {
  placeService(bios, 0x08, kTimerEntry, "BIOS timer", [&bios](Regs& r) { timerInterrupt(bios, r); });
  placeService(bios, 0x1C, kUserTickEntry, "BIOS user tick", [&bios](Regs&) { bios.count(0x1C, 0); });
}

bool ticksOnlyCount(const Machine& machine) {
  return tickOnlyReaches(machine, machine.vector(0x08), FarPtr{kTimerEntry, kBiosSegment}) &&
         tickOnlyReaches(machine, machine.vector(0x1C), FarPtr{kUserTickEntry, kBiosSegment});
}

void countTicks(Machine& machine, uint64_t ticks) {
  if (ticks > 0) addTicks(machine.memory(), ticks);
}

}  // namespace pc
