#pragma once
// Real time as the PC's timer chip counts it, from the start of a run:
// 1 193 182 input clocks a second, 65536 a tick (about 18.2 ticks a second).
// The machine's clock keeps it and says which ticks are due.
#include <cstdint>

namespace host {

class TickClock {
 public:
  explicit TickClock(int64_t startNs) : startNs_(startNs) {}
  // The timer chip's input clocks from the start to nowNs.
  uint64_t clocksAt(int64_t nowNs) const;
  // Nanoseconds from nowNs until the clock reaches this many input clocks
  // (0 when it has).
  int64_t untilClocks(uint64_t clocks, int64_t nowNs) const;

 private:
  int64_t startNs_;
};

// CLOCK_MONOTONIC in nanoseconds.
int64_t monotonicNs();

}  // namespace host
