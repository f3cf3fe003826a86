// The probe program as a Linux executable, to try the terminal host by hand
// and in tmux.
#include "host/run_program.hpp"
#include "probe_program.hpp"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv, [] { return std::make_shared<hosttest::ProbeProgram>(); });
}
