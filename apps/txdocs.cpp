// The txdocs executable: TXDOCS in the emulated PC, shown in the terminal.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "apps/hint_lines.hpp"
#include "host/run_program.hpp"
#include "programs/manual/txdocs.hpp"

namespace {

// The text ends in a newline and main adds another, which leaves a blank line between it and what
// is printed next.
std::string About() {
  return "TXDOCS, the manual viewer: shows the manual bound into its own program file\n"
         "(txmanual makes one) page by page, or prints a range of its pages.\n"
         "Keys: on the title page a key goes on to the menu, Esc quits; in the menu\n"
         "1 views the manual, 2 prints it, 3 quits; in the manual Up, Down,\n"
         "PgUp, PgDn, Home and End move, F1 asks for a page number, Esc goes back to\n"
         "the menu. Printing asks for a DOS device or file name (PRN, or a file in the\n"
         "current directory, drive C:), the character set, the left margin and the\n"
         "pages; Esc stops it.\n";
}

}  // namespace

int main(int argc, char** argv) {
  host::HostOptions options;
  // Set before the command line is read, because the options go into that call as its starting
  // values.
  options.hint = apps::ManualHint();
  host::CommandLine line = host::readCommandLine(argc, argv, options);
  // Help does not return here: the run call below still receives the line with its help flag set.
  // The flag has to be read before the line is moved away.
  if (line.options.help) std::fputs((About() + "\n").c_str(), stdout);  // ahead of the host options
  return host::runProgram(argv[0], std::move(line), [] { return std::make_shared<manual::TxDocs>(); });
}
