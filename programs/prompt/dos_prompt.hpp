#pragma once
// TXDOS, the DOS prompt of the emulated PC: it shows the current drive's
// prompt, reads a command line through DOS (which keeps DOS idle, so that a
// resident program's hot key can pop up over it), and carries it out: an
// internal command, or a program file run through DOS's EXEC as a DOS shell
// runs one, in the same machine, where a program that stays resident stays.
// Given the tail "/C command", it carries out that one command and ends
// with the exit code of the program it ran (kRefusedExitCode when none ran).
#include <memory>
#include <string>

#include "pc/dos/program.hpp"
#include "programs/prompt/dos_services.hpp"
#include "programs/prompt/program_registry.hpp"

namespace prompt {

constexpr int kRefusedExitCode = 1;

class DosPrompt : public pc::Program {
 public:
  explicit DosPrompt(ProgramRegistry registry) : registry_(std::move(registry)) {}

  std::string name() const override { return "TXDOS"; }
  uint16_t dataParagraphs() const override { return PromptData::kParagraphs; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  ProgramRegistry registry_;
};

}  // namespace prompt
