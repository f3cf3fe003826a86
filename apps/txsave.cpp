// TXSAVE as a Linux executable: the program in the emulated PC.
#include <memory>
#include <utility>

#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/run_program.hpp"
#include "programs/capture/txsave.hpp"

int main(int argc, char** argv) {
  // Once resident, the run goes on at the DOS prompt, where the hot key
  // works; a terminal sends F12 for the PC's PrtSc key.
  host::CommandLine line = host::readCommandLine(argc, argv, apps::PromptHostOptions());
  line.options.hint = apps::ResidentHint("Ctrl-F12 (Ctrl-PrtSc)", "save the screen to a file", !line.options.run.empty());
  return host::runProgram(argv[0], std::move(line), [] { return std::make_shared<capture::TxSave>(); },
                          apps::DosPromptFactory());
}
