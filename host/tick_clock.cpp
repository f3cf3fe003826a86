/*
 * Turns elapsed nanoseconds into whole timer ticks, always reckoned from the one start time so
 * that rounding does not add up. ticksDue and catchUp advance the same count, which untilNextTick
 * measures against.
 */
#include "host/tick_clock.hpp"

#include <time.h>

namespace host {

namespace {
constexpr int64_t kTimerHz = 1193182;
constexpr int64_t kCountsPerTick = 65536;
constexpr int64_t kNsPerSecond = 1000000000;
}  // namespace

int64_t TickClock::ticksAt(int64_t nowNs) const {
  // 128 bits, because the product with kTimerHz would overflow 64 bits after about two hours.
  __int128 elapsed = nowNs - startNs_;
  return static_cast<int64_t>(elapsed * kTimerHz / (kCountsPerTick * kNsPerSecond));
}

int TickClock::ticksDue(int64_t nowNs) {
  int64_t due = ticksAt(nowNs) - counted_;
  if (due > kMostAtOnce) {
    // With 100 ticks due, 82 are counted here without being reported, and 18 are returned.
    counted_ += due - kMostAtOnce;
    due = kMostAtOnce;
  }
  counted_ += due;
  return static_cast<int>(due);
}

int64_t TickClock::catchUp(int64_t nowNs) {
  int64_t due = ticksAt(nowNs) - counted_;
  if (due < 0) return 0;
  counted_ += due;
  return due;
}

int64_t TickClock::untilNextTick(int64_t nowNs) const {
  if (ticksAt(nowNs) > counted_) return 0;
  __int128 nextAt = static_cast<__int128>(counted_ + 1) * kCountsPerTick * kNsPerSecond;
  // Rounded up: a nanosecond earlier the tick would not be due yet.
  int64_t next = startNs_ + static_cast<int64_t>((nextAt + kTimerHz - 1) / kTimerHz);
  return next > nowNs ? next - nowNs : 0;
}

int64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

}  // namespace host
