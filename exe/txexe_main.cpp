// TXEXE as a Linux executable: the program in the emulated PC, with the name
// field of its own identity block.
#include "exe/viewer_builds.hpp"
#include "helpfile/program_identity.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  return pc_host::runProgram(argc, argv, [] { return tx::exe::MakeTxExe(helpfile::ThisProgramNameField()); });
}
