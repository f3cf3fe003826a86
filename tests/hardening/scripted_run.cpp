#include "tests/hardening/scripted_run.hpp"

#include <gtest/gtest.h>

#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"

namespace hardening {

namespace {

// The script's steps, with the interference made at its step (a step is
// every second idle poll, as the script source counts them).
class InterferingSource : public pc::InputSource {
 public:
  InterferingSource(pc::KeyScript script, const Interference& interference)
      : script_(std::move(script)), interference_(interference) {}
  void idle(pc::Machine& machine) override {
    if (interference_.action && ++polls_ == 2 * interference_.afterSteps + 1) interference_.action();
    script_.idle(machine);
  }

 private:
  pc::ScriptSource script_;
  const Interference& interference_;
  int polls_ = 0;
};

}  // namespace

bool RunScripted(pc::Machine& machine, std::shared_ptr<pc::Program> program, const std::string& dosPath,
                 const std::string& tail, const std::string& keys, const Interference& interference) {
  pc::KeyScript steps;
  EXPECT_EQ(pc::parseKeyScript(keys, steps), "");
  InterferingSource source(std::move(steps), interference);
  machine.setInputSource(&source);
  bool ended = true;
  try {
    machine.dos().run(std::move(program), dosPath, tail);
  } catch (const pc::ScriptExhausted&) {
    ended = false;
  }
  machine.setInputSource(nullptr);
  return ended;
}

}  // namespace hardening
