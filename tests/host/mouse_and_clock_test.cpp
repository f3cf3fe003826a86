// Mouse reports as driver events, and real time as timer ticks.
#include <gtest/gtest.h>

#include <curses.h>

#include "host/input/mouse_reports.hpp"
#include "host/tick_clock.hpp"
#include "pc/core/clock.hpp"

namespace {

using pc::HardwareEvent;

TEST(MouseTracker, PressMoveReleaseInDriverPixels) {
  host::MouseTracker mouse;
  // A report gives row, then column, in cells of 8 by 8 pixels: row 4, column 9 becomes x = 9 * 8
  // = 72 and y = 4 * 8 = 32. The position event comes ahead of the button event, so the press
  // happens at the new place.
  std::vector<HardwareEvent> e = mouse.eventsFor({4, 9, BUTTON1_PRESSED});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, HardwareEvent::Kind::MousePosition);
  EXPECT_EQ(e[0].x, 72);
  EXPECT_EQ(e[0].y, 32);
  EXPECT_EQ(e[1].kind, HardwareEvent::Kind::MouseButtons);
  EXPECT_EQ(e[1].buttons, 1);

  e = mouse.eventsFor({5, 20, REPORT_MOUSE_POSITION});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].x, 160);
  EXPECT_EQ(e[0].y, 40);

  // The release is in the cell last reported, so no position event goes with it.
  e = mouse.eventsFor({5, 20, BUTTON1_RELEASED});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, HardwareEvent::Kind::MouseButtons);
  EXPECT_EQ(e[0].buttons, 0);
}

TEST(MouseTracker, RightAndMiddleButtonsAreTheirOwnBits) {
  host::MouseTracker mouse;
  // This report settles the position, so that the presses below give a button event alone.
  mouse.eventsFor({0, 0, 0});
  std::vector<HardwareEvent> e = mouse.eventsFor({0, 0, BUTTON3_PRESSED});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].buttons, 2);
  e = mouse.eventsFor({0, 0, BUTTON2_PRESSED});
  ASSERT_EQ(e.size(), 1u);
  // The right button was not released: its 2 stays set beside the middle button's 4.
  EXPECT_EQ(e[0].buttons, 6);
  EXPECT_TRUE(mouse.eventsFor({0, 0, BUTTON4_PRESSED}).empty());  // the wheel is no button
}

constexpr int64_t kMs = 1'000'000;

// The machine's clock keeping the host's real time, read at a given moment.
class TickClock : public ::testing::Test {
 protected:
  void startAt(int64_t ns) {
    real = host::TickClock(ns);
    // The callback reads real and now afresh on each call, so setting now is what moves the time
    // for the clock.
    clock.keepRealTime([this] { return real.clocksAt(now); });
  }
  uint64_t ticksDue(int64_t ns) {
    now = ns;
    return clock.takeTicksDue();
  }
  uint64_t catchUp(int64_t ns) {
    now = ns;
    return clock.skipTicksDue();
  }
  // Takes the moment directly and leaves now alone, so asking for the wait takes no tick.
  int64_t untilNextTick(int64_t ns) const { return real.untilClocks(clock.nextTickAt(), ns); }

  host::TickClock real{0};
  pc::Clock clock;
  int64_t now = 0;
};

TEST_F(TickClock, EighteenPointTwoTicksASecond) {
  startAt(0);
  EXPECT_EQ(ticksDue(54 * kMs), 0u);
  EXPECT_EQ(ticksDue(55 * kMs), 1u);
  EXPECT_EQ(ticksDue(55 * kMs), 0u);
  // Starts at 1 for the tick taken at 55 ms; 10 s / 54.925 ms is 182.06.
  uint64_t total = 1;
  for (int64_t t = 100; t <= 10'000; t += 100) total += ticksDue(t * kMs);
  EXPECT_EQ(total, 182u);  // 10 s
}

TEST_F(TickClock, WaitsUntilTheNextTick) {
  startAt(1000 * kMs);
  // 65536 cycles of the PC's 1193182 Hz timer last 54,925,401.15 ns, rounded up so that a wait
  // does not end just short of the tick.
  EXPECT_EQ(untilNextTick(1000 * kMs), 54'925'402);
  EXPECT_EQ(untilNextTick(1050 * kMs), 4'925'402);
  EXPECT_EQ(untilNextTick(1060 * kMs), 0);  // one is due and not yet taken
  ticksDue(1060 * kMs);
  EXPECT_GT(untilNextTick(1060 * kMs), 0);
}

TEST_F(TickClock, AfterAPauseAtMostOneSecondOfTicks) {
  startAt(0);
  // 60 s hold 1092 ticks; those above the limit are dropped, not kept for the next call.
  EXPECT_EQ(ticksDue(60'000 * kMs), pc::Clock::kMostTicksAtOnce);
  EXPECT_EQ(ticksDue(60'000 * kMs), 0u);
  EXPECT_EQ(ticksDue(60'055 * kMs), 1u);
}

TEST_F(TickClock, CatchingUpCountsEveryTickOfALongWait) {
  startAt(0);
  // 3600 s / 54.925 ms is 65543.3, and here no limit cuts the count.
  EXPECT_EQ(catchUp(3'600'000 * kMs), 65'543u);  // an hour
  EXPECT_EQ(catchUp(3'600'000 * kMs), 0u);
  EXPECT_EQ(ticksDue(3'600'055 * kMs), 1u);
  EXPECT_EQ(catchUp(3'600'055 * kMs), 0u);
}

}  // namespace
