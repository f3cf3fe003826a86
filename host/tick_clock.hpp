#pragma once
// Real time as PC timer ticks: 1193182 / 65536 ticks a second (about 18.2).
#include <cstdint>

namespace host {

class TickClock {
 public:
  explicit TickClock(int64_t startNs) : startNs_(startNs) {}
  // Ticks that came due since the last call. After a long pause (the process
  // was stopped) the clock does not race to catch up: at most one second of
  // ticks comes at once and the rest is dropped.
  int ticksDue(int64_t nowNs);
  // Every tick that came due since the last call, however many: for a wait
  // during which ticks only counted, so that the BIOS clock stays right.
  int64_t catchUp(int64_t nowNs);
  // Nanoseconds from now until the next tick is due (0 when one is due).
  int64_t untilNextTick(int64_t nowNs) const;

  static constexpr int kMostAtOnce = 18;

 private:
  int64_t ticksAt(int64_t nowNs) const;
  int64_t startNs_;
  int64_t counted_ = 0;
};

// CLOCK_MONOTONIC in nanoseconds.
int64_t monotonicNs();

}  // namespace host
