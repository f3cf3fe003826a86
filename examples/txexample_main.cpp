// txexample: the example host program as a Linux executable.
#include "examples/host_example.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  return pc_host::runProgram(argc, argv, [] { return std::make_shared<examples::HostExample>(); });
}
