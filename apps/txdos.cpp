// The txdos executable: the DOS prompt in the emulated PC, where programs
// run one after another and resident ones stay.
#include "apps/all_programs.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) { return host::runProgram(argc, argv, apps::DosPromptFactory()); }
