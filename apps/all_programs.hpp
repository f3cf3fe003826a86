#pragma once
// Every program the DOS prompt can run, registered by kind, and the prompt
// made with them: what a resident program's executable goes on into after
// staying resident, and what txdos runs.
#include <functional>
#include <memory>

#include "pc/dos/program.hpp"
#include "programs/prompt/program_registry.hpp"

namespace apps {

void RegisterPrograms(prompt::ProgramRegistry& registry);

std::function<std::shared_ptr<pc::Program>()> DosPromptFactory();

}  // namespace apps
