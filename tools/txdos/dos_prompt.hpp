#pragma once
// TXDOS, the DOS prompt of the emulated PC: it shows the current drive's
// prompt, reads a command line through DOS (which keeps DOS idle, so that a
// resident program's hot key can pop up over it), and carries it out: an
// internal command, or a program file found by its identity block and run in
// the same machine, where a program that stays resident stays.
#include <functional>
#include <memory>
#include <string>

#include "pc/dos/program.hpp"
#include "tools/txdos/dos_services.hpp"
#include "tools/txdos/program_registry.hpp"

namespace tx {

class DosPrompt : public pc::Program {
 public:
  explicit DosPrompt(ProgramRegistry registry) : registry_(std::move(registry)) {}

  std::string name() const override { return "TXDOS"; }
  uint16_t dataParagraphs() const override { return PromptData::kParagraphs; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  ProgramRegistry registry_;
};

// Makes the prompt with every program of the system registered: the
// program a resident program's executable goes on into after staying resident.
std::function<std::shared_ptr<pc::Program>()> DosPromptFactory();

}  // namespace tx
