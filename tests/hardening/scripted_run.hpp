#pragma once
// Runs a program of a booted PC under a key script, optionally doing
// something to the world (a file, a drive) once the script has reached a
// given step, as a person or another program might while it runs.
#include <functional>
#include <memory>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"

namespace hardening {

struct Interference {
  int afterSteps = 0;             // script steps fed before it happens
  std::function<void()> action;   // empty: nothing happens
};

// True when the program ended; false when the script was used up while it
// still waited for input.
bool RunScripted(pc::Machine& machine, std::shared_ptr<pc::Program> program, const std::string& dosPath,
                 const std::string& tail, const std::string& keys, const Interference& interference = {});

}  // namespace hardening
