#include "pc/script/script_source.hpp"

#include <string>
#include <utility>

#include "pc/core/machine.hpp"

namespace pc {

namespace {

std::string waitingProgram(Machine& machine) {
  std::string name = machine.currentProgramName ? machine.currentProgramName() : std::string();
  return name.empty() ? "a program" : name;
}

}  // namespace

ScriptSource::ScriptSource(KeyScript script) : script_(std::move(script)) {}

void ScriptSource::idle(Machine& machine) {
  if (++polls_ < 2) return;
  polls_ = 0;
  step(machine);
}

void ScriptSource::step(Machine& machine) {
  if (ticksLeft_ > 0) {
    --ticksLeft_;
    machine.queue(HardwareEvent::tick());
    return;
  }
  while (next_ < script_.size()) {
    const ScriptStep& s = script_[next_++];
    if (!s.events.empty()) {
      machine.queue(HardwareEvent::tick());
      for (const HardwareEvent& e : s.events) machine.queue(e);
      ticksLeft_ = s.idleTicks > 0 ? s.idleTicks : 0;
      return;
    }
    if (s.idleTicks > 0) {
      machine.queue(HardwareEvent::tick());
      ticksLeft_ = s.idleTicks - 1;
      return;
    }
  }
  if (stepsAfterEnd_ == kStepsAfterEnd) throw ScriptExhausted(waitingProgram(machine));
  ++stepsAfterEnd_;
  machine.queue(HardwareEvent::tick());
}

}  // namespace pc
