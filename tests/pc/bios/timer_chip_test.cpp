// The timer chip's ports as programs use them: counts read through latches
// and byte access, the modes' counting and outputs, the speaker gate and the
// refresh toggle of port 61h.
#include <gtest/gtest.h>

#include "bios_machine.hpp"

namespace {

class TimerChip : public ::testing::Test {
 protected:
  void SetUp() override {
    m = biostest::biosMachine();
    m->clock().keepRealTime([this] { return clock; });
  }
  uint16_t latchedCount(int counter) {
    m->out(0x43, static_cast<uint8_t>(counter << 6));
    uint8_t low = m->in(static_cast<uint16_t>(0x40 + counter));
    return static_cast<uint16_t>(m->in(static_cast<uint16_t>(0x40 + counter)) << 8 | low);
  }
  void program(int counter, uint8_t mode, uint16_t count) {
    m->out(0x43, static_cast<uint8_t>(counter << 6 | 0x30 | mode << 1));
    m->out(static_cast<uint16_t>(0x40 + counter), static_cast<uint8_t>(count));
    m->out(static_cast<uint16_t>(0x40 + counter), static_cast<uint8_t>(count >> 8));
  }
  std::unique_ptr<pc::Machine> m;
  uint64_t clock = 0;
};

TEST_F(TimerChip, CounterZeroCountsDownTwiceATickInSquareWaveMode) {
  struct Case {
    uint64_t clock;
    uint16_t count;
  };
  for (Case c : {Case{0, 0}, Case{1, 0xFFFE}, Case{100, 0xFF38}, Case{32767, 2}, Case{32768, 0}, Case{32769, 0xFFFE},
                 Case{65536 * 5 + 10, 0xFFEC}}) {
    clock = c.clock;
    EXPECT_EQ(latchedCount(0), c.count) << "at clock " << c.clock;
  }
}

TEST_F(TimerChip, ALatchHoldsTheCountUntilBothBytesAreRead) {
  clock = 1000;
  m->out(0x43, 0x00);
  clock = 5000;
  m->out(0x43, 0x00);  // a second latch before reading changes nothing
  EXPECT_EQ(m->in(0x40), static_cast<uint8_t>(65536 - 2000));
  clock = 9000;
  EXPECT_EQ(m->in(0x40), static_cast<uint8_t>((65536 - 2000) >> 8));
  // Unlatched, the reads follow the count as it runs.
  EXPECT_EQ(m->in(0x40), static_cast<uint8_t>(65536 - 18000));
}

TEST_F(TimerChip, ByteAccessReadsAndWritesOnlyTheByteAsked) {
  m->out(0x43, 0x94);  // counter 2, low byte only, mode 2
  m->out(0x42, 100);
  m->out(0x61, 0x01);  // gate on
  clock = 30;
  EXPECT_EQ(m->in(0x42), 70);
  EXPECT_EQ(m->in(0x42), 70);  // no flip-flop in low-byte access
  m->out(0x43, 0xA4);          // counter 2, high byte only, mode 2
  m->out(0x42, 0x02);          // count 0200h
  clock = 30 + 0x100;
  EXPECT_EQ(m->in(0x42), 0x01);
}

TEST_F(TimerChip, RateGeneratorRepeatsItsPeriodAndPulsesItsOutput) {
  program(2, 2, 10);
  m->out(0x61, 0x01);
  struct Case {
    uint64_t clock;
    uint16_t count;
    bool out;
  };
  for (Case c : {Case{0, 10, true}, Case{8, 2, true}, Case{9, 1, false}, Case{10, 10, true}, Case{25, 5, true}}) {
    clock = c.clock;
    EXPECT_EQ(latchedCount(2), c.count) << "at clock " << c.clock;
    EXPECT_EQ((m->in(0x61) & 0x20) != 0, c.out) << "at clock " << c.clock;
  }
}

TEST_F(TimerChip, OneShotCountRaisesItsOutputAtZeroAndCountsOn) {
  m->out(0x61, 0x01);
  program(2, 0, 1000);
  EXPECT_EQ(m->in(0x61) & 0x20, 0);
  clock = 999;
  EXPECT_EQ(m->in(0x61) & 0x20, 0);
  clock = 1000;
  EXPECT_EQ(m->in(0x61) & 0x20, 0x20);
  clock = 1010;
  EXPECT_EQ(latchedCount(2), 0xFFF6);
  EXPECT_EQ(m->in(0x61) & 0x20, 0x20);
}

TEST_F(TimerChip, TheSpeakerGateHoldsCounterTwoAndRestartsIt) {
  program(2, 3, 1000);
  m->out(0x61, 0x03);  // gate and speaker on
  EXPECT_EQ(m->in(0x61) & 0x0F, 0x03);
  clock = 100;
  EXPECT_EQ(latchedCount(2), 800);
  m->out(0x61, 0x00);
  clock = 400;
  EXPECT_EQ(latchedCount(2), 800);  // held while the gate is low
  EXPECT_EQ(m->in(0x61) & 0x20, 0x20);
  m->out(0x61, 0x01);
  clock = 410;
  EXPECT_EQ(latchedCount(2), 980);  // the square wave starts its period again
}

TEST_F(TimerChip, ANewControlWordStopsTheCountUntilItsCountIsWritten) {
  program(0, 2, 500);
  clock = 100;
  m->out(0x43, 0x34);  // counter 0, both bytes, mode 2
  clock = 300;
  EXPECT_EQ(latchedCount(0), 400);
  m->out(0x40, 0x20);
  clock = 400;
  EXPECT_EQ(latchedCount(0), 400);  // the low byte alone loads nothing
  m->out(0x40, 0x00);
  clock = 432;
  EXPECT_EQ(latchedCount(0), 0x20 - 32 + 0x20);  // count 20h, 32 clocks on: a full period and back to 20h
}

TEST_F(TimerChip, ReadBackLatchesStatusThenCount) {
  program(2, 3, 1000);
  m->out(0x61, 0x01);
  clock = 100;
  m->out(0x43, 0xC8);  // read-back: count and status of counter 2
  clock = 300;
  EXPECT_EQ(m->in(0x42), 0x80 | 0x36);  // output high, both bytes, mode 3
  EXPECT_EQ(m->in(0x42), static_cast<uint8_t>(800));
  EXPECT_EQ(m->in(0x42), static_cast<uint8_t>(800 >> 8));
}

TEST_F(TimerChip, RefreshToggleChangesAsTimePasses) {
  uint8_t first = m->in(0x61) & 0x10;
  clock = 18;
  EXPECT_NE(m->in(0x61) & 0x10, first);
  clock = 36;
  EXPECT_EQ(m->in(0x61) & 0x10, first);
}

// Without a processor clock the count moves from read to read and starts
// again with each tick delivered.
TEST(TimerChipWithoutProcessor, CountsMoveBetweenReadsAndFollowTheTicks) {
  auto m = biostest::biosMachine();
  m->out(0x43, 0x00);
  uint16_t first = static_cast<uint16_t>(m->in(0x40) | m->in(0x40) << 8);
  m->out(0x43, 0x00);
  uint16_t second = static_cast<uint16_t>(m->in(0x40) | m->in(0x40) << 8);
  EXPECT_LT(second, first);
  m->queue(pc::HardwareEvent::tick());
  m->deliverPending();
  m->out(0x43, 0x00);
  uint16_t afterTick = static_cast<uint16_t>(m->in(0x40) | m->in(0x40) << 8);
  EXPECT_GT(afterTick, second);
}

}  // namespace
