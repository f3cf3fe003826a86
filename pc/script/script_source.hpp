#pragma once
// The input of a headless run: a key script fed to the machine one step at a
// time as the running program polls for input.
#include <cstddef>

#include "pc/core/events.hpp"
#include "pc/script/keyscript.hpp"

namespace pc {

class ScriptSource : public InputSource {
 public:
  // Steps given after the script is used up, so that a pending pop-up and a
  // last repaint can still happen before the run ends.
  static constexpr int kStepsAfterEnd = 36;

  explicit ScriptSource(KeyScript script);

  // Every 2nd idle poll is a step: one timer tick, then the next step's
  // events. Once the script and the steps after it are used up, the run ends
  // with ScriptExhausted naming the waiting program.
  void idle(Machine& machine) override;

  // True once every step of the script has been queued.
  bool usedUp() const { return ticksLeft_ == 0 && next_ == script_.size(); }

 private:
  void step(Machine& machine);

  KeyScript script_;
  size_t next_ = 0;
  int ticksLeft_ = 0;  // steps of only a tick still due from tick:N
  int polls_ = 0;
  int stepsAfterEnd_ = 0;
};

}  // namespace pc
