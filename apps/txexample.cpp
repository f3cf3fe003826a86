// txexample: the example host program as a Linux executable.
#include "programs/example/host_example.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv, [] { return std::make_shared<example::HostExample>(); });
}
