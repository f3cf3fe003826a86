#pragma once
// When a Linux program as the foreground may look at the keyboard. In a
// terminal it always may: keys come when the user types. In a headless run
// the keys of the script come as fast as the program asks, while the child
// works in real time; so there the keyboard is asked only once the child is
// waiting, which is taken to be when its output has been quiet for kQuiet
// since the last key sent or byte received, and a timer tick lasts at least
// its real time (1/18.2 s), so that tick:N lets the child work for N ticks.
// A child that never goes quiet still gets its keys, kLongest after the wait
// began.
#include <chrono>

namespace foreground {

class OutputPacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kQuiet = std::chrono::milliseconds(100);
  static constexpr auto kTick = std::chrono::microseconds(54925);
  static constexpr auto kLongest = std::chrono::seconds(5);
  // How long a run fed by a source of its own (no script, no terminal host)
  // waits for output between looks at the keyboard.
  static constexpr auto kTerminalWait = std::chrono::milliseconds(2);

  explicit OutputPacing(bool scripted) : scripted_(scripted) {}

  void outputCame() { quietUntil(Clock::now() + kQuiet, false); }
  void keySent() { quietUntil(Clock::now() + kQuiet, true); }
  void tickPassed() { quietUntil(Clock::now() + kTick, true); }

  bool mayReadKeys() const;
  // How long to wait for the child's output before looking again, in ms.
  int waitMs() const;

 private:
  void quietUntil(Clock::time_point t, bool newWait);

  bool scripted_;
  Clock::time_point readyAt_ = Clock::now() + kQuiet;  // the child starts up first
  Clock::time_point waitBegan_ = Clock::now();
};

}  // namespace foreground
