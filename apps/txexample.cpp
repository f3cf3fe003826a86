// txexample: the example host program as a Linux executable.
#include "apps/hint_lines.hpp"
#include "programs/example/host_example.hpp"
#include "host/run_program.hpp"

int main(int argc, char** argv) {
  host::HostOptions options;
  options.hint = apps::ExampleHint();
  return host::runProgram(argc, argv, [] { return std::make_shared<example::HostExample>(); }, options);
}
