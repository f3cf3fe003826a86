// The txdos executable: the DOS prompt in the emulated PC, where programs
// run one after another and resident ones stay.
#include "host/run_program.hpp"
#include "tools/txdos/dos_prompt.hpp"

int main(int argc, char** argv) { return pc_host::runProgram(argc, argv, tx::DosPromptFactory()); }
