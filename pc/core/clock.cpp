/*
 * Works out how many timer ticks are due and what the timer chip reads, from whichever time source
 * is in force. For the chip, real time comes before code bytes run, and those before delivered
 * ticks. Taking ticks moves queued_ up to the number due, so none is handed out twice.
 */
#include "pc/core/clock.hpp"

#include <utility>

namespace pc {

namespace {
// Counting the ticks delivered, each asking for the time lets this many
// input clocks pass.
constexpr uint64_t kClocksPerAsking = 64;
}  // namespace

void Clock::keepRealTime(std::function<uint64_t()> clocksNow) {
  realTime_ = std::move(clocksNow);
  queued_ = 0;             // real time begins now
  nextLook_ = codeBytes_;  // the next block of code looks
}

uint64_t Clock::ticksDueAfterCode() {
  if (realTime_) {
    nextLook_ = codeBytes_ + kCodeBytesPerRealTimeCheck;
    return takeTicksDue();
  }
  nextLook_ = codeBytes_ + kCodeBytesPerTick;
  ++queued_;
  return 1;
}

bool Clock::admitTick() {
  if (realTime_ && queued_ >= realTicks()) return false;
  ++queued_;
  return true;
}

uint64_t Clock::takeTicksDue() {
  if (!realTime_) return 0;
  uint64_t due = realTicks();
  // With 10 queued and 100 due, queued_ jumps to 82 and 18 ticks come out.
  if (due > queued_ + kMostTicksAtOnce) queued_ = due - kMostTicksAtOnce;
  return takeUpTo(due);
}

uint64_t Clock::skipTicksDue() { return realTime_ ? takeUpTo(realTicks()) : 0; }

uint64_t Clock::takeUpTo(uint64_t due) {
  if (due <= queued_) return 0;
  uint64_t taken = due - queued_;
  queued_ = due;
  return taken;
}

uint64_t Clock::timerClocks() {
  if (realTime_) return realTime_();
  if (processor_) return codeBytes_ * kClocksPerTick / kCodeBytesPerTick;
  if (delivered_ != deliveredAtLastAsk_) {
    deliveredAtLastAsk_ = delivered_;
    withinTick_ = 0;
  }
  // Stops at 65472, short of a whole tick, so the time does not run back when the next tick is
  // delivered.
  if (withinTick_ + kClocksPerAsking < kClocksPerTick) withinTick_ += kClocksPerAsking;
  return delivered_ * kClocksPerTick + withinTick_;
}

}  // namespace pc
