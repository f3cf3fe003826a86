// The txdos executable: the DOS prompt in the emulated PC, where programs
// run one after another and resident ones stay.
#include <cstdio>
#include <string>
#include <utility>

#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/run_program.hpp"

namespace {

std::string About() {
  return "TXDOS, the DOS prompt of the emulated PC: programs run one after another and\n"
         "resident ones stay, so that their hot keys pop up over what runs next.\n"
         "Commands: CD [folder]  CLS  DIR [files]  ECHO [text]  EXIT  HELP  MEM\n"
         "TYPE file  VER, A: to Z: to change drives, LINUX [command] for a Linux command\n"
         "(alone: a shell); HELP at the prompt lists them with the programs. A program\n"
         "(one of this system's, a bound copy, a .COM or .EXE file) is looked for in\n"
         "the current folder, then on drive T:. EXIT ends the run.\n";
}

}  // namespace

// With the x86 processor, so that real DOS programs run at the prompt.
int main(int argc, char** argv) {
  host::HostOptions options = apps::PromptHostOptions();
  options.hint = apps::PromptHint();
  host::CommandLine line = host::readCommandLine(argc, argv, options);
  if (line.options.help) std::fputs((About() + "\n").c_str(), stdout);  // ahead of the host options
  return host::runProgram(argv[0], std::move(line), apps::DosPromptFactory());
}
