// INT 1Ah: the tick count since midnight (00h read, 01h set) that INT 08h
// keeps. The machine has no real-time clock chip: its functions (02h-07h)
// report it not running, with carry set.
#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kClockEntry = 0xFE6E;

void clockService(Bios& bios, Regs& r) {
  bios.count(0x1A, r.ah());
  Memory& m = bios.machine().memory();
  switch (r.ah()) {
    case 0x00: {
      uint32_t ticks = m.read32(kBiosDataSegment, bda::kTicks);
      r.cx = static_cast<uint16_t>(ticks >> 16);
      r.dx = static_cast<uint16_t>(ticks);
      r.setAl(bda::read8(m, bda::kMidnight));
      bda::write8(m, bda::kMidnight, 0);
      return;
    }
    case 0x01:
      m.write32(kBiosDataSegment, bda::kTicks, uint32_t{r.cx} << 16 | r.dx);
      bda::write8(m, bda::kMidnight, 0);
      return;
    default: r.carry = r.ah() >= 0x02 && r.ah() <= 0x07; return;
  }
}

}  // namespace

void installClockServices(Bios& bios) {
  placeService(bios, 0x1A, kClockEntry, "BIOS time of day", [&bios](Regs& r) { clockService(bios, r); });
}

}  // namespace pc
