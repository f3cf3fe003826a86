// The txdocs executable: TXDOCS in the emulated PC, shown in the terminal.
#include <memory>

#include "apps/hint_lines.hpp"
#include "programs/manual/txdocs.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  host::HostOptions options;
  options.hint = apps::ManualHint();
  return host::runProgram(argc, argv, [] { return std::make_shared<manual::TxDocs>(); }, options);
}
