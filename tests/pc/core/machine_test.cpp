// The machine's own mechanics: vectors, placed code, the interrupt flag,
// the interrupt controller and the delivery of hardware events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/core/machine.hpp"

namespace {

using pc::FarPtr;
using pc::HardwareEvent;
using pc::Machine;
using pc::Regs;

TEST(Machine, InterruptRunsTheCodeTheVectorPointsToWithInterruptsDisabled) {
  Machine m;
  bool flagInside = true;
  m.place({0x0010, 0x1000}, "test", [&](Regs& r) {
    flagInside = m.interruptsEnabled();
    r.ax = 0x1234;
  });
  m.setVector(0x60, {0x0010, 0x1000});
  Regs r;
  m.interrupt(0x60, r);
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_FALSE(flagInside);
  EXPECT_TRUE(m.interruptsEnabled());
  EXPECT_EQ(m.memory().read16(0, 0x60 * 4 + 2), 0x1000);
}

TEST(Machine, JumpToAnAddressWithoutCodeIsAFault) {
  Machine m;
  m.setVector(0x61, {0x0000, 0x2000});
  Regs r;
  EXPECT_THROW(m.interrupt(0x61, r), pc::MachineFault);
}

TEST(Machine, FreedCodeIsGone) {
  Machine m;
  m.place({0x0000, 0x3000}, "a", [](Regs&) {});
  m.place({0x0100, 0x3000}, "b", [](Regs&) {});
  m.removeCodeIn(FarPtr{0, 0x3000}.linear(), FarPtr{0x0100, 0x3000}.linear());
  EXPECT_FALSE(m.hasCodeAt({0x0000, 0x3000}));
  EXPECT_TRUE(m.hasCodeAt({0x0100, 0x3000}));
}

// Placing, taking away and freeing, each after the addresses were called, so
// that what the machine remembers of its last look-ups cannot run stale code
// or miss new code.
TEST(Machine, CodeRunsOnlyWhilePlacedWhateverWasCalledBefore) {
  Machine m;
  FarPtr handler{0x0010, 0x5000};
  m.setVector(0x62, handler);
  Regs r;
  EXPECT_THROW(m.interrupt(0x62, r), pc::MachineFault);  // nothing there yet
  pc::SharedCode code = pc::makeCode("counter", [](Regs& regs) { ++regs.ax; });
  for (int round = 0; round < 3; ++round) {  // as a program guards each of its calls
    m.place(handler, code);
    m.interrupt(0x62, r);
    m.removeCodeIn(handler.linear(), handler.linear() + 1);
    EXPECT_FALSE(m.hasCodeAt(handler));
    EXPECT_THROW(m.interrupt(0x62, r), pc::MachineFault);
  }
  EXPECT_EQ(r.ax, 3);

  m.place(handler, "adds ten", [](Regs& regs) { regs.ax += 10; });
  m.place({0x0000, 0x5000}, "below", [](Regs&) {});  // the table grows around it
  m.place({0x0000, 0x6000}, "above", [](Regs&) {});
  m.interrupt(0x62, r);
  EXPECT_EQ(r.ax, 13);
  m.removeCodeIn(FarPtr{0, 0x5000}.linear(), FarPtr{0, 0x6000}.linear());  // the block is freed
  EXPECT_THROW(m.interrupt(0x62, r), pc::MachineFault);
  EXPECT_FALSE(m.hasCodeAt({0x0000, 0x5000}));
  EXPECT_TRUE(m.hasCodeAt({0x0000, 0x6000}));
}

TEST(Machine, CodeThatTakesItsOwnPlacementAwayFinishesItsCall) {
  Machine m;
  FarPtr at{0x0000, 0x5100};
  std::vector<std::string> said;
  m.place(at, "one-shot", [&m, &said, at, words = std::string("its own state, held to the end of the call")](Regs&) {
    m.removeCodeIn(at.linear(), at.linear() + 16);
    for (uint16_t k = 1; k <= 40; ++k) m.place({static_cast<uint16_t>(16 * k), 0x5100}, "more", [](Regs&) {});
    said.push_back(words);
  });
  m.setVector(0x63, at);
  Regs r;
  m.interrupt(0x63, r);
  EXPECT_EQ(said, (std::vector<std::string>{"its own state, held to the end of the call"}));
  EXPECT_FALSE(m.hasCodeAt(at));
  EXPECT_TRUE(m.hasCodeAt({0x0280, 0x5100}));
}

TEST(Machine, CodeThatReplacesItselfFinishesItsCallAndTheNewCodeRunsNext) {
  Machine m;
  FarPtr at{0x0000, 0x5200};
  std::vector<std::string> said;
  m.place(at, "first", [&m, &said, at, words = std::string("the first code, to the end of its call")](Regs&) {
    m.place(at, "second", [&said](Regs&) { said.push_back("the second code"); });
    Regs inner;
    m.jump(at, inner);  // the replacement runs while the first call is in progress
    said.push_back(words);
  });
  m.setVector(0x64, at);
  Regs r;
  m.interrupt(0x64, r);
  m.interrupt(0x64, r);
  EXPECT_EQ(said, (std::vector<std::string>{"the second code", "the first code, to the end of its call",
                                            "the second code"}));
}

TEST(Machine, HardwareInterruptsWaitForTheInterruptFlagAndTheAcknowledge) {
  Machine m;
  int keyboardRuns = 0;
  uint8_t scan = 0;
  m.place({0x0000, 0x4000}, "irq1", [&](Regs&) {
    ++keyboardRuns;
    scan = m.in(0x60);
  });
  m.setVector(0x09, {0x0000, 0x4000});
  m.queue(HardwareEvent::scan(0x1E));
  m.queue(HardwareEvent::scan(0x9E));
  m.cli();
  m.deliverPending();
  EXPECT_EQ(keyboardRuns, 0);
  m.sti();
  m.deliverPending();
  EXPECT_EQ(keyboardRuns, 1);  // not acknowledged: the second code waits
  EXPECT_EQ(scan, 0x1E);
  m.out(0x20, 0x20);
  m.deliverPending();
  EXPECT_EQ(keyboardRuns, 2);
  EXPECT_EQ(scan, 0x9E);
}

TEST(Machine, ColourStatusRetraceBitTogglesAsItIsRead) {
  Machine m;
  uint8_t a = m.in(0x3DA) & 1;
  uint8_t b = m.in(0x3DA) & 1;
  EXPECT_NE(a, b);
  EXPECT_EQ(m.portReads(0x3DA), 2u);
}

TEST(Machine, ProgramWaitingWithoutInputEndsTheRun) {
  Machine m;
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) m.idlePoll();
      },
      pc::ScriptExhausted);
}

}  // namespace

namespace {

// What the processor sees of the machine: calls to addresses where no
// native code is placed, and every placement, also those made before.
class RecordingForeignCode : public pc::ForeignCode {
 public:
  void callInterrupt(FarPtr handler, Regs& r, bool interruptFlag) override {
    calls.push_back({handler, true, interruptFlag});
    r.ax = 0x4321;
  }
  void callFar(FarPtr target, Regs&) override { calls.push_back({target, false, false}); }
  void nativeCodePlaced(FarPtr at) override { placed.push_back(at); }
  void memoryWritten(uint32_t, uint32_t) override {}
  struct Call {
    FarPtr at;
    bool asInterrupt;
    bool interruptFlag;
  };
  std::vector<Call> calls;
  std::vector<FarPtr> placed;
};

TEST(Machine, AddressesWithoutNativeCodeGoToTheForeignCode) {
  Machine m;
  m.place({0x0010, 0x1000}, "before", [](Regs&) {});
  RecordingForeignCode foreign;
  m.setForeignCode(&foreign);
  m.place({0x0020, 0x1000}, "after", [](Regs& r) { r.bx = 7; });
  ASSERT_EQ(foreign.placed.size(), 2u);
  EXPECT_EQ(foreign.placed[0].linear(), 0x10010u);
  EXPECT_EQ(foreign.placed[1].linear(), 0x10020u);

  m.setVector(0x60, {0x0000, 0x2000});
  Regs r;
  m.interrupt(0x60, r);
  EXPECT_EQ(r.ax, 0x4321);
  m.jump({0x0005, 0x2000}, r);
  m.jump({0x0020, 0x1000}, r);  // native code stays native
  EXPECT_EQ(r.bx, 7);
  ASSERT_EQ(foreign.calls.size(), 2u);
  EXPECT_TRUE(foreign.calls[0].asInterrupt);
  EXPECT_TRUE(foreign.calls[0].interruptFlag);  // the flag as it was before the INT
  EXPECT_FALSE(foreign.calls[1].asInterrupt);
  EXPECT_TRUE(m.interruptsEnabled());

  m.setForeignCode(nullptr);
  EXPECT_THROW(m.interrupt(0x60, r), pc::MachineFault);
}

}  // namespace

namespace {

// A machine keeping real time: ticks come as real time makes them due,
// whoever queues them, and never ahead of it; each tick acknowledged as a
// timer handler does.
class RealTime : public ::testing::Test {
 protected:
  RealTime() {
    m.place({0x0000, 0x3000}, "timer", [this](pc::Regs&) { m.out(0x20, 0x20); });
    m.setVector(0x08, {0x0000, 0x3000});
    m.clock().keepRealTime([this] { return clocks; });
  }
  uint64_t delivered() {
    m.deliverPending();
    return m.ticksDelivered();
  }
  pc::Machine m;
  uint64_t clocks = 0;
};

TEST_F(RealTime, TicksNeverRunAheadOfTheClock) {
  m.queue(pc::HardwareEvent::tick());
  EXPECT_EQ(delivered(), 0u);  // not due yet
  clocks = 65536 * 2 + 100;
  m.queue(pc::HardwareEvent::tick());
  m.catchUpTicks();
  m.catchUpTicks();
  m.queue(pc::HardwareEvent::tick());
  EXPECT_EQ(delivered(), 2u);
  EXPECT_EQ(m.clock().timerClocks(), clocks);  // the timer chip counts it too
}

TEST_F(RealTime, AfterAPauseAtMostASecondOfTicksComes) {
  clocks = 65536ull * 1000;
  m.catchUpTicks();
  EXPECT_EQ(delivered(), 18u);
  clocks += 65536;
  m.catchUpTicks();
  EXPECT_EQ(delivered(), 19u);
}

TEST_F(RealTime, AfterAPauseTheProcessorGetsAtMostASecondToo) {
  clocks = 65536ull * 1000;
  m.codeRan(pc::Clock::kCodeBytesPerRealTimeCheck);
  EXPECT_EQ(delivered(), 18u);
}

// The host and the processor ask one clock: a tick one of them queued the
// other does not queue again.
TEST_F(RealTime, TheHostAndTheProcessorNeverQueueATickTwice) {
  clocks = 65536 * 3;
  m.catchUpTicks();
  m.codeRan(pc::Clock::kCodeBytesPerRealTimeCheck);
  EXPECT_EQ(delivered(), 3u);
  clocks = 65536 * 4;
  m.codeRan(pc::Clock::kCodeBytesPerRealTimeCheck);
  m.catchUpTicks();
  EXPECT_EQ(delivered(), 4u);
}

// Ticks counted through a wait (the host slept while they only counted) have
// passed: neither the host nor the processor queues them afterwards.
TEST_F(RealTime, TicksCountedThroughAWaitDoNotComeAgain) {
  clocks = 65536ull * 1000;
  EXPECT_EQ(m.clock().skipTicksDue(), 1000u);
  m.catchUpTicks();
  m.codeRan(pc::Clock::kCodeBytesPerRealTimeCheck);
  EXPECT_EQ(delivered(), 0u);
}

}  // namespace
