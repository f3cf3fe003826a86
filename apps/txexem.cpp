// TXEXEM as a Linux executable: the program in the emulated PC, with the name
// field of its own identity block.
#include "host/run_program.hpp"
#include "programs/exe/viewer_builds.hpp"
#include "programs/kinds/kinds.hpp"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv, [] { return exe::MakeTxExeM(kinds::ThisProgramNameField()); });
}
