// TXSAVE as a Linux executable: the program in the emulated PC.
#include <memory>

#include "capture/txsave.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  return pc_host::runProgram(argc, argv, [] { return std::make_shared<tx::capture::TxSave>(); });
}
