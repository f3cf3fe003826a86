/*
 * Holds a scripted run's keyboard back until a deadline that events only push later, or until the
 * wait reaches its limit.
 */
#include "host/foreground/output_pacing.hpp"

#include <algorithm>

namespace foreground {

void OutputPacing::quietUntil(Clock::time_point t, bool newWait) {
  readyAt_ = std::max(readyAt_, t);
  if (newWait) waitBegan_ = Clock::now();
}

bool OutputPacing::mayReadKeys() const {
  if (!scripted_) return true;
  Clock::time_point now = Clock::now();
  return now >= readyAt_ || now - waitBegan_ >= kLongest;
}

int OutputPacing::waitMs() const {
  if (!scripted_) return static_cast<int>(kTerminalWait.count());
  // Rounded up, so that 0.3 ms left gives 1, not 0.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(readyAt_ - Clock::now()).count();
  return static_cast<int>(std::clamp<long>(left, 0, 100));
}

}  // namespace foreground
