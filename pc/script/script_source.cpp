/*
 * Turns script steps into queued machine events as the running program polls. Both typeAhead and
 * idle lead to step, which first pays off ticks still due, then queues the step held in ahead_,
 * and past the script's end queues bare ticks until it throws ScriptExhausted.
 */
#include "pc/script/script_source.hpp"

#include <string>
#include <utility>

#include "pc/core/machine.hpp"

namespace pc {

namespace {

// The steps of a script parsed beforehand.
class StoredSteps : public ScriptSteps {
 public:
  explicit StoredSteps(KeyScript script) : script_(std::move(script)) {}
  bool next(ScriptStep& step) override {
    if (next_ == script_.size()) return false;
    step = std::move(script_[next_++]);
    return true;
  }

 private:
  KeyScript script_;
  size_t next_ = 0;
};

std::string waitingProgram(Machine& machine) {
  std::string name = machine.currentProgramName ? machine.currentProgramName() : std::string();
  return name.empty() ? "a program" : name;
}

}  // namespace

ScriptSource::ScriptSource(KeyScript script) : ScriptSource(std::make_unique<StoredSteps>(std::move(script))) {}

ScriptSource::ScriptSource(std::unique_ptr<ScriptSteps> steps) : steps_(std::move(steps)) { readAhead(); }

void ScriptSource::readAhead() {
  ScriptStep next;
  if (steps_->next(next))
    ahead_ = std::move(next);
  else
    ahead_.reset();
}

bool ScriptSource::typeAhead(Machine& machine) {
  if (stepped_ || ticksLeft_ > 0 || !ahead_ || ahead_->events.empty()) return false;
  // The count restarts, so two more idle polls pass before the second step.
  polls_ = 0;
  step(machine);
  return true;
}

void ScriptSource::idle(Machine& machine) {
  if (++polls_ < 2) return;
  polls_ = 0;
  step(machine);
}

void ScriptSource::step(Machine& machine) {
  stepped_ = true;
  if (ticksLeft_ > 0) {
    --ticksLeft_;
    machine.queue(HardwareEvent::tick());
    return;
  }
  while (ahead_) {
    ScriptStep s = std::move(*ahead_);
    // Refilling before the return lets usedUp turn true as soon as the last events are queued.
    readAhead();
    if (!s.events.empty()) {
      machine.queue(HardwareEvent::tick());
      for (const HardwareEvent& e : s.events) machine.queue(e);
      ticksLeft_ = s.idleTicks > 0 ? s.idleTicks : 0;
      return;
    }
    if (s.idleTicks > 0) {
      machine.queue(HardwareEvent::tick());
      // The tick just queued is the first of the N: tick:3 leaves 2 due.
      ticksLeft_ = s.idleTicks - 1;
      return;
    }
  }
  // Resetting before the limit check spares a program that worked during its 36th step.
  if (workedSinceLastStep()) stepsAfterEnd_ = 0;
  if (stepsAfterEnd_ == kStepsAfterEnd) throw ScriptExhausted(waitingProgram(machine));
  ++stepsAfterEnd_;
  machine.queue(HardwareEvent::tick());
}

// The first call, made past the script's end, compares with 0.
bool ScriptSource::workedSinceLastStep() {
  if (!work_) return false;
  uint64_t work = work_();
  bool worked = work != workAtLastStep_;
  workAtLastStep_ = work;
  return worked;
}

}  // namespace pc
