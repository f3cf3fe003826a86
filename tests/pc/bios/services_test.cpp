// The timer tick, and the services that are there to be called and hooked.
#include <gtest/gtest.h>

#include "bios_machine.hpp"

namespace {

using biostest::call;
using biostest::data16;
using biostest::data8;
using pc::HardwareEvent;

// Reads the doubleword at offset 6Ch straight from memory, so a check runs no service and adds
// nothing to the call counts.
uint32_t ticks(const pc::Machine& m) { return m.memory().read32(pc::kBiosDataSegment, 0x6C); }

TEST(Timer, EachTickAdvancesTheCountAndRaisesTheUserTick) {
  auto m = biostest::biosMachine();
  for (int i = 0; i < 5; ++i) m->queue(HardwareEvent::tick());
  m->deliverPending();
  EXPECT_EQ(ticks(*m), 5u);
  // The INT 08h handler raises INT 1Ch once for each tick it handles, so both counts match the
  // five ticks queued.
  EXPECT_EQ(m->bios().calls(0x1C, 0), 5u);
  EXPECT_EQ(m->bios().calls(0x08, 0), 5u);
  EXPECT_FALSE(m->hasPendingEvents());
  EXPECT_EQ(m->in(0x20), 0);
}

TEST(Timer, MidnightStartsTheCountAgainAndSetsTheFlag) {
  auto m = biostest::biosMachine();
  // A day has 1800B0h ticks, so 1800AFh is the last count before midnight and a single tick must
  // give 0, not 1800B0h.
  m->memory().write32(pc::kBiosDataSegment, 0x6C, 0x1800AF);
  m->queue(HardwareEvent::tick());
  m->deliverPending();
  EXPECT_EQ(ticks(*m), 0u);
  EXPECT_EQ(data8(*m, 0x70), 1);
  m->queue(HardwareEvent::tick());
  m->deliverPending();
  EXPECT_EQ(ticks(*m), 1u);
}

TEST(Timer, AHookedUserTickRunsOnEveryTick) {
  auto m = biostest::biosMachine();
  int runs = 0;
  m->place({0x0000, 0x5000}, "tick hook", [&](pc::Regs&) { ++runs; });
  m->setVector(0x1C, {0x0000, 0x5000});
  m->queue(HardwareEvent::tick());
  m->queue(HardwareEvent::tick());
  m->deliverPending();
  EXPECT_EQ(runs, 2);
}

TEST(Timer, TicksOnlyCountUntilAProgramHooksTheTimer) {
  auto m = biostest::biosMachine();
  EXPECT_TRUE(pc::ticksOnlyCount(*m));
  // Kept before the hook replaces it, since putting back this same address is what makes ticks
  // count only again.
  pc::FarPtr biosUserTick = m->vector(0x1C);
  m->place({0x0000, 0x5000}, "tick hook", [](pc::Regs&) {});
  m->setVector(0x1C, {0x0000, 0x5000});
  EXPECT_FALSE(pc::ticksOnlyCount(*m));
  m->setVector(0x1C, biosUserTick);
  EXPECT_TRUE(pc::ticksOnlyCount(*m));
  // The silent hook is still placed at this address, so INT 08h now leads to code that doesn't say
  // where it would pass the tick.
  m->setVector(0x08, {0x0000, 0x5000});
  EXPECT_FALSE(pc::ticksOnlyCount(*m));
}

// A hook that says it would only pass the tick on leaves ticks counting; one
// that has work on the tick, or says nothing, does not.
TEST(Timer, TicksOnlyCountThroughHooksThatPassThemOn) {
  auto m = biostest::biosMachine();
  pc::FarPtr biosTimer = m->vector(0x08);
  bool hasWork = false;
  // The second function answers with the handler the tick would go on to, or nullopt when the hook
  // has work. It captures hasWork and biosTimer by reference, so the steps below change its answer
  // without placing the hook again.
  m->place({0x0000, 0x5000}, pc::makeCode("passing hook", [](pc::Regs&) {}, [&]() -> std::optional<pc::FarPtr> {
             if (hasWork) return std::nullopt;
             return biosTimer;
           }));
  m->setVector(0x08, {0x0000, 0x5000});
  EXPECT_TRUE(pc::ticksOnlyCount(*m));
  hasWork = true;
  EXPECT_FALSE(pc::ticksOnlyCount(*m));
  hasWork = false;
  // A silent hook behind the passing one: its ticks matter.
  m->place({0x0000, 0x5100}, "silent hook", [](pc::Regs&) {});
  // From here biosTimer no longer holds the BIOS handler: assigning it redirects where the passing
  // hook says it leads.
  biosTimer = {0x0000, 0x5100};
  EXPECT_FALSE(pc::ticksOnlyCount(*m));
  // A chain that leads back to itself never reaches the BIOS.
  biosTimer = {0x0000, 0x5000};
  EXPECT_FALSE(pc::ticksOnlyCount(*m));
}

// Ticks counted at once leave the clock where as many delivered ticks leave it.
TEST(Timer, CountedTicksAdvanceTheClockAsDeliveredOnesDo) {
  struct Case {
    uint32_t start;
    uint64_t ticks;
    uint32_t after;
    uint8_t midnight;
  };
  // 1800A0h + 10h reaches 1800B0h, which wraps to 0 and sets the midnight flag; 15h ticks go five
  // further and end at 5.
  for (const Case& c : {Case{100, 0, 100, 0}, Case{100, 65'536, 65'636, 0}, Case{0x1800A0, 0x10, 0, 1},
                        Case{0x1800A0, 0x15, 5, 1}}) {
    auto counted = biostest::biosMachine();
    auto delivered = biostest::biosMachine();
    for (auto* m : {counted.get(), delivered.get()}) m->memory().write32(pc::kBiosDataSegment, 0x6C, c.start);
    pc::countTicks(*counted, c.ticks);
    // Only the short runs are also delivered tick by tick; the 65,536 case is checked against its
    // table values alone.
    if (c.ticks < 100) {
      for (uint64_t i = 0; i < c.ticks; ++i) delivered->queue(HardwareEvent::tick());
      delivered->deliverPending();
      EXPECT_EQ(ticks(*delivered), c.after);
    }
    EXPECT_EQ(ticks(*counted), c.after) << c.start << " + " << c.ticks;
    EXPECT_EQ(data8(*counted, 0x70), c.midnight) << c.start << " + " << c.ticks;
    EXPECT_EQ(counted->bios().calls(0x08, 0), 0u);  // nothing ran
  }
}

TEST(SystemServices, EquipmentAndMemorySize) {
  auto m = biostest::biosMachine(pc::Display::Monochrome);
  EXPECT_EQ(call(*m, 0x12, 0).ax, 640);
  EXPECT_EQ(data16(*m, 0x13), 640);
  uint16_t equipment = call(*m, 0x11, 0).ax;
  EXPECT_EQ(equipment, data16(*m, 0x10));
  // Bits 4 and 5 give the initial video mode: 30h for monochrome, 20h for 80-column colour.
  EXPECT_EQ(equipment & 0x30, 0x30);
  EXPECT_EQ(call(*biostest::biosMachine(pc::Display::VgaColour), 0x11, 0).ax & 0x30, 0x20);
}

TEST(SystemServices, DiskResetSucceedsAndOtherRequestsFail) {
  auto m = biostest::biosMachine();
  pc::Regs r = call(*m, 0x13, 0x0000);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_FALSE(r.carry);
  // AH = 02h asks to read a sector; it fails with status 01h and carry set, yet is still counted
  // under its function number.
  r = call(*m, 0x13, 0x0201);
  EXPECT_EQ(r.ah(), 0x01);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(m->bios().calls(0x13, 0x02), 1u);
}

TEST(SystemServices, PrinterIsReadyAndTheSerialLineTimesOut) {
  auto m = biostest::biosMachine();
  EXPECT_EQ(call(*m, 0x17, 0x0200).ah(), 0x90);
  // Bit 7 of AH reports the time-out when sending a character; the status request after it shows
  // 60h, the transmitter empty.
  EXPECT_EQ(call(*m, 0x14, 0x0141).ah() & 0x80, 0x80);
  EXPECT_EQ(call(*m, 0x14, 0x0300).ah(), 0x60);
}

TEST(SystemServices, ServicesCanBeHookedAndChainedTo) {
  auto m = biostest::biosMachine();
  // Must be read before setVector: taken afterwards it would be the hook's own address, and the
  // hook would call itself without end.
  pc::FarPtr previous = m->vector(0x17);
  EXPECT_EQ(previous.seg, pc::kBiosSegment);
  int seen = 0;
  m->place({0x0000, 0x5000}, "printer hook", [&](pc::Regs& r) {
    ++seen;
    // Passing the same registers on lets the BIOS answer, 90h in AH, reach the caller through the
    // hook.
    m->callAsInterrupt(previous, r);
  });
  m->setVector(0x17, {0x0000, 0x5000});
  EXPECT_EQ(call(*m, 0x17, 0x0200).ah(), 0x90);
  EXPECT_EQ(seen, 1);
}

TEST(Boot, TheBootedMachineRunsTheBios) {
  auto m = pc::boot();
  for (uint8_t n : {0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x1C})
    EXPECT_TRUE(m->hasCodeAt(m->vector(n))) << "INT " << int(n);
  // Function 0Fh returns the video mode in AL; mode 3 is colour text, which agrees with the colour
  // CRT controller port 3D4h stored at offset 63h.
  EXPECT_EQ(call(*m, 0x10, 0x0F00).al(), 3);
  EXPECT_EQ(data16(*m, 0x63), 0x3D4);
}

}  // namespace
