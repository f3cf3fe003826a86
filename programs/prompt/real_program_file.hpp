#pragma once
// A file without an identity block may be a real DOS program, which the
// prompt runs when the machine has an x86 processor: an MZ .EXE by its
// signature, a .COM file by its extension. Its bytes are read through DOS.
#include <memory>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"
#include "programs/prompt/dos_services.hpp"

namespace prompt {

struct RealProgramFile {
  std::shared_ptr<pc::Program> program;  // null: not one the processor runs
  std::string refusal;                   // then, when it is one but broken, what DOS says
};

RealProgramFile LoadRealProgramFile(pc::Machine& machine, DosServices& dos, const std::string& dosPath);

}  // namespace prompt
