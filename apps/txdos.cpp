// The txdos executable: the DOS prompt in the emulated PC, where programs
// run one after another and resident ones stay.
#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/run_program.hpp"

// With the x86 processor, so that real DOS programs run at the prompt.
int main(int argc, char** argv) {
  host::HostOptions options = apps::PromptHostOptions();
  options.hint = apps::PromptHint();
  return host::runProgram(argc, argv, apps::DosPromptFactory(), options);
}
