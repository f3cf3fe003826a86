// The hot key through the keyboard controller and the BIOS: which key
// combinations pop up, and that every other key reaches the program.
#include "tests/resident/resident_fixture.hpp"

namespace resident_test {
namespace {

struct HotKeyCase {
  const char* script;
  bool capsLock;
  bool popsUp;
  uint16_t keyToProgram;  // the first key the foreground program reads
};

class HotKey : public ResidentTest, public ::testing::WithParamInterface<HotKeyCase> {};

// The foreground program waits for keys in the BIOS until it reads the X key.
TEST_P(HotKey, OnlyTheExactShiftStatePopsUp) {
  const HotKeyCase& c = GetParam();
  auto tsr = Install();
  if (c.capsLock) QueueKeys({kCapsLock, kCapsLock | kBreak});
  UseScript(std::string(c.script) + " x");
  std::vector<uint16_t> keys;
  uint8_t shiftFlags = 0;
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo&) {
    pc::Regs r;
    do {
      r.setAh(0x00);
      m.interrupt(0x16, r);
      keys.push_back(r.ax);
      shiftFlags = m.memory().read8(0x40, 0x17);
    } while (r.ah() != 0x2D);
    return 0;
  });
  EXPECT_EQ(tsr->activations.size(), c.popsUp ? 1u : 0u);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), c.keyToProgram);
  EXPECT_EQ((shiftFlags & 0x40) != 0, c.capsLock);
}

INSTANTIATE_TEST_SUITE_P(Combinations, HotKey,
                         ::testing::Values(HotKeyCase{"C-S-F1", false, true, 0x2D78},
                                           HotKeyCase{"C-S-F1", true, true, 0x2D58},
                                           HotKeyCase{"S-C-F1", false, true, 0x2D78},
                                           HotKeyCase{"C-F1", false, false, 0x5E00},
                                           HotKeyCase{"C-F1", true, false, 0x5E00},
                                           HotKeyCase{"C-S-RS-F1", false, false, 0x5E00},
                                           HotKeyCase{"C-S-A-F1", false, false, 0x6800},
                                           HotKeyCase{"S-F1", false, false, 0x5400},
                                           HotKeyCase{"F1", false, false, 0x3B00}));

using HotKeyTiming = ResidentTest;

TEST_F(HotKeyTiming, ProgramWaitingInTheBiosPopsUpThroughDosIdleWithoutATick) {
  auto tsr = Install();
  for (uint8_t function : {uint8_t{0x00}, uint8_t{0x10}}) {
    SCOPED_TRACE(int{function});
    size_t before = tsr->activations.size();
    uint64_t ticksAtHotKey = 0;
    uint16_t key = 0;
    RunForeground([&](pc::Machine& m, const pc::ProcessInfo&) {
      QueueHotKey(m);
      m.queue(pc::HardwareEvent::scan(0x2D));  // x
      m.queue(pc::HardwareEvent::scan(0xAD));
      ticksAtHotKey = m.ticksDelivered();
      pc::Regs r;
      r.setAh(function);
      m.interrupt(0x16, r);
      key = r.ax;
      return 0;
    });
    ASSERT_EQ(tsr->activations.size(), before + 1);
    EXPECT_EQ(tsr->activations.back().ticks, ticksAtHotKey);
    EXPECT_EQ(tsr->activations.back().inDos, 0);
    EXPECT_EQ(key, 0x2D78);
  }
}

TEST_F(HotKeyTiming, ProgramWaitingAtTheDosPromptPopsUpAtOnceAndGetsItsLine) {
  auto tsr = Install();
  UseScript("C-S-F1 \"dir\" Enter");
  std::string line;
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo& p) {
    pc::Memory& mem = m.memory();
    mem.write8(p.dataSeg, 0x100, 20);
    pc::Regs r;
    r.setAh(0x0A);
    r.ds = p.dataSeg;
    r.dx = 0x100;
    m.interrupt(0x21, r);
    for (int i = 0; i < mem.read8(p.dataSeg, 0x101); ++i)
      line.push_back(static_cast<char>(mem.read8(p.dataSeg, static_cast<uint16_t>(0x102 + i))));
    return 0;
  });
  ASSERT_EQ(tsr->activations.size(), 1u);
  EXPECT_NE(tsr->activations[0].inDos, 0);  // DOS was inside function 0Ah
  EXPECT_EQ(line, "dir");
  EXPECT_EQ(EngineByte(*tsr, layout::kDosConsoleCall), 0);
}

// With a later program keeping DOS's idle calls from the engine, the timer
// activates while DOS waits in function 0Ah, its InDOS byte set, because the
// wait is a console call.
TEST_F(HotKeyTiming, ProgramWaitingAtTheDosPromptPopsUpOnATickThroughTheConsoleCall) {
  auto tsr = Install();
  machine->place({0x0120, 0xD000}, "idle swallower", [](pc::Regs&) {});
  machine->setVector(0x28, {0x0120, 0xD000});
  UseScript("C-S-F1 tick:1 \"cd\" Enter");
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo& p) {
    m.memory().write8(p.dataSeg, 0x100, 20);
    pc::Regs r;
    r.setAh(0x0A);
    r.ds = p.dataSeg;
    r.dx = 0x100;
    m.interrupt(0x21, r);
    return 0;
  });
  ASSERT_EQ(tsr->activations.size(), 1u);
  EXPECT_NE(tsr->activations[0].inDos, 0);
}

struct BusyCase {
  int biosBusyTicks;
  int dosBusyTicks;
  bool popsUp;
};

class DiskBusy : public ResidentTest, public ::testing::WithParamInterface<BusyCase> {};

// A hot key just before a file read that keeps DOS busy: the pop-up waits for
// the first tick after the read or is dropped when 18 blocked ticks pass;
// ticks inside the BIOS disk service do not count.
TEST_P(DiskBusy, PopUpWaitsForDosOrIsDropped) {
  const BusyCase& c = GetParam();
  InstallSlowDisk();
  auto tsr = Install();
  biosBusyTicks = c.biosBusyTicks;
  dosBusyTicks = c.dosBusyTicks;
  size_t afterRead = 99;
  uint8_t pendingAfterRead = 0;
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo&) {
    QueueHotKey(m);
    pc::Regs read;
    read.setAh(0x3F);
    read.bx = 0;
    read.cx = 0;
    m.interrupt(0x21, read);
    afterRead = tsr->activations.size();
    pendingAfterRead = EngineByte(*tsr, layout::kPendingTicks);
    QueueTicks(1);
    Deliver();
    return 0;
  });
  EXPECT_EQ(afterRead, 0u);
  EXPECT_EQ(pendingAfterRead, c.popsUp ? 18 - c.dosBusyTicks : 0);
  EXPECT_EQ(tsr->activations.size(), c.popsUp ? 1u : 0u);
  if (c.biosBusyTicks > 0) {
    EXPECT_EQ(biosBusySeenByDisk, 1);
  }
  EXPECT_EQ(EngineByte(*tsr, layout::kBiosBusy), 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, DiskBusy,
                         ::testing::Values(BusyCase{0, 1, true}, BusyCase{0, 17, true}, BusyCase{0, 18, false},
                                           BusyCase{0, 40, false}, BusyCase{30, 17, true},
                                           BusyCase{30, 18, false}));

TEST_F(HotKeyTiming, HotKeyBeforeGoingResidentShowsNothingAndIsSpent) {
  auto tsr = RunTsr("/K");
  EXPECT_TRUE(machine->dos().lastRunStayedResident());
  EXPECT_TRUE(tsr->activations.empty());
  EXPECT_EQ(EngineByte(*tsr, layout::kPendingTicks), 0);
  EXPECT_EQ(EngineByte(*tsr, layout::kActive), 0);
}

}  // namespace
}  // namespace resident_test
