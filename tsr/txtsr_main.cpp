// TXTSR as a Linux executable: the program in the emulated PC, going on into
// the DOS prompt when it stays resident.
#include <memory>

#include "helpfile/program_identity.hpp"
#include "host/run_program.hpp"
#include "tools/txdos/dos_prompt.hpp"
#include "tsr/resident_viewer.hpp"

int main(int argc, char** argv) {
  return pc_host::runProgram(argc, argv, [] {
    return std::make_shared<tx::tsr::ResidentViewer>(tx::tsr::kTxTsr, helpfile::ThisProgramNameField());
  }, {}, tx::DosPromptFactory());
}
