// TXSAVE as a Linux executable: the program in the emulated PC.
#include <memory>

#include "apps/all_programs.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/run_program.hpp"
#include "programs/capture/txsave.hpp"

int main(int argc, char** argv) {
  // Once resident, the run goes on at the DOS prompt, where the hot key works.
  return host::runProgram(argc, argv, [] { return std::make_shared<capture::TxSave>(); },
                          apps::PromptHostOptions(), apps::DosPromptFactory());
}
