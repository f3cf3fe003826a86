#pragma once
// Every program the DOS prompt can run, registered by kind, and the prompt
// made with them: what a resident program's executable goes on into after
// staying resident, and what txdos runs.
#include <functional>
#include <memory>

#include "host/child_screen.hpp"
#include "pc/dos/program.hpp"
#include "programs/prompt/program_registry.hpp"

namespace apps {

// A Linux program the prompt runs shows through screenHost (null: headless).
void RegisterPrograms(prompt::ProgramRegistry& registry, host::ChildScreenHost* screenHost);

std::function<std::shared_ptr<pc::Program>(host::ChildScreenHost* screenHost)> DosPromptFactory();

}  // namespace apps
