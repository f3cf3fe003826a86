/*
 * Converts monotonic time to timer input clocks since the run's start and back, with 128-bit
 * products that cannot overflow.
 */
#include "host/tick_clock.hpp"

#include <time.h>

namespace host {

namespace {
constexpr int64_t kTimerHz = 1193182;
constexpr int64_t kNsPerSecond = 1000000000;
}  // namespace

uint64_t TickClock::clocksAt(int64_t nowNs) const {
  __int128 elapsed = nowNs > startNs_ ? nowNs - startNs_ : 0;
  return static_cast<uint64_t>(elapsed * kTimerHz / kNsPerSecond);
}

int64_t TickClock::untilClocks(uint64_t clocks, int64_t nowNs) const {
  __int128 at = static_cast<__int128>(clocks) * kNsPerSecond;
  // Rounds up, so that clocksAt at this time has reached the count: one clock takes 838.1 ns,
  // giving 839.
  int64_t reached = startNs_ + static_cast<int64_t>((at + kTimerHz - 1) / kTimerHz);
  return reached > nowNs ? reached - nowNs : 0;
}

int64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

}  // namespace host
