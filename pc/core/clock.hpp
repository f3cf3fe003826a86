#pragma once
// The machine's time: one clock that the host, the processor and the timer
// chip all ask. It says which timer ticks are due and counts them queued and
// delivered. Its time is real time in a run in a terminal; headless, where a
// run must be the same every time, it is the processor's virtual clock (the
// code it has run) or, with no processor, the ticks delivered.
#include <cstdint>
#include <functional>

namespace pc {

class Clock {
 public:
  // The timer chip's input: 1 193 182 clocks a second, 65536 a tick (about
  // 18.2 ticks a second).
  static constexpr uint64_t kClocksPerTick = 65536;
  // After a pause (the process was stopped) at most a second of ticks comes
  // at once; the rest are dropped.
  static constexpr uint64_t kMostTicksAtOnce = 18;
  // Code bytes run per tick of the virtual clock: about 350 000 instructions,
  // so that a program waiting on the tick count sees time pass.
  static constexpr uint64_t kCodeBytesPerTick = 1 << 20;
  // Keeping real time, the ticks due are looked at this often as code runs,
  // about every 0.2 ms of it.
  static constexpr uint64_t kCodeBytesPerRealTimeCheck = 1 << 16;

  // Real time in the timer chip's input clocks since the run began: ticks
  // come due as it passes, and the timer chip counts it.
  void keepRealTime(std::function<uint64_t()> clocksNow);

  // A processor is attached: without real time, the code it runs is the time.
  void setProcessor(bool attached) { processor_ = attached; }

  // The processor ran this many bytes of code: true when the time is to be
  // looked at (ticksDueAfterCode). Called for every block of code, so it is
  // one comparison, inline.
  bool codeRan(uint32_t bytes) {
    codeBytes_ += bytes;
    return codeBytes_ >= nextLook_;
  }
  // The ticks the code run so far has made due, and when to look next.
  uint64_t ticksDueAfterCode();
  uint64_t codeBytesRun() const { return codeBytes_; }

  // A tick from another source (a key script, an idle machine): true when
  // it is to be queued. Keeping real time, a tick not yet due is not.
  bool admitTick();
  // The ticks real time has made due since they were last taken; after a
  // pause at most a second of them.
  uint64_t takeTicksDue();
  // Every tick real time has made due, however many, taken as passed
  // without being queued: for a wait during which ticks only counted (the
  // caller counts them into the BIOS clock).
  uint64_t skipTicksDue();
  // The time, in input clocks since the start, at which the next tick is due.
  uint64_t nextTickAt() const { return (queued_ + 1) * kClocksPerTick; }

  void tickDelivered() { ++delivered_; }
  uint64_t ticksDelivered() const { return delivered_; }

  // The time now in the timer chip's input clocks. Counting the ticks
  // delivered, each asking lets a little time pass within the tick, so that
  // a program polling a counter sees it move.
  uint64_t timerClocks();

 private:
  // Takes the ticks up to the due-th; returns how many that was.
  uint64_t takeUpTo(uint64_t due);
  uint64_t realTicks() const { return realTime_() / kClocksPerTick; }

  std::function<uint64_t()> realTime_;
  bool processor_ = false;
  uint64_t codeBytes_ = 0;
  uint64_t nextLook_ = kCodeBytesPerTick;  // the code bytes at which ticks are looked at next
  uint64_t queued_ = 0;
  uint64_t delivered_ = 0;
  uint64_t deliveredAtLastAsk_ = 0;
  uint64_t withinTick_ = 0;
};

}  // namespace pc
