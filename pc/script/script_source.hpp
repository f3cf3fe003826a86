#pragma once
// The input of a headless run: a key script fed to the machine one step at a
// time as the running program polls for input.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pc/core/events.hpp"
#include "pc/script/keyscript.hpp"

namespace pc {

class ScriptSource : public InputSource {
 public:
  // Steps given after the script is used up, so that a pending pop-up and a
  // last repaint can still happen before the run ends.
  static constexpr int kStepsAfterEnd = 36;

  // A script parsed beforehand, its steps in memory.
  explicit ScriptSource(KeyScript script);
  // Steps read as they fall due (a KeyScriptReader over a checked script),
  // one step ahead of the machine.
  explicit ScriptSource(std::unique_ptr<ScriptSteps> steps);

  // Every 2nd idle poll is a step: one timer tick, then the next step's
  // events. Once the script and the steps after it are used up, the run ends
  // with ScriptExhausted naming the waiting program.
  void idle(Machine& machine) override;

  // Keys typed ahead: the first step, when no step has been given yet and it
  // holds events, is given at once, so that a program's first look at the
  // keyboard (a single check included) finds its keys.
  bool typeAhead(Machine& machine) override;

  // A program that works between its polls (printing, reading a file) is
  // not waiting: `work` counts what the programs did (the host gives DOS's
  // file calls), and once the script is used up a step on which it grew
  // starts the steps after the end again. So the run ends only when every
  // program has only waited for the last kStepsAfterEnd steps, and a
  // program that only waits ends it as before.
  void countWorkBy(std::function<uint64_t()> work) { work_ = std::move(work); }

  // True once every step of the script has been queued.
  bool usedUp() const { return ticksLeft_ == 0 && !ahead_; }

 private:
  void step(Machine& machine);
  void readAhead();
  bool workedSinceLastStep();

  std::unique_ptr<ScriptSteps> steps_;
  std::optional<ScriptStep> ahead_;  // the next step to queue
  int ticksLeft_ = 0;  // steps of only a tick still due from tick:N
  int polls_ = 0;
  bool stepped_ = false;  // a step has been given
  int stepsAfterEnd_ = 0;
  std::function<uint64_t()> work_;
  uint64_t workAtLastStep_ = 0;
};

}  // namespace pc
