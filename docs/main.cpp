// The txdocs executable: TXDOCS in the emulated PC, shown in the terminal.
#include <memory>

#include "docs/txdocs.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  return pc_host::runProgram(argc, argv, [] { return std::make_shared<txdocs::TxDocs>(); });
}
