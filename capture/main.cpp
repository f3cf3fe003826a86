// TXSAVE as a Linux executable: the program in the emulated PC.
#include <memory>

#include "capture/txsave.hpp"
#include "host/run_program.hpp"
#include "tools/txdos/dos_prompt.hpp"

int main(int argc, char** argv) {
  // Once resident, the run goes on at the DOS prompt, where the hot key works.
  return pc_host::runProgram(argc, argv, [] { return std::make_shared<tx::capture::TxSave>(); }, {},
                             tx::DosPromptFactory());
}
