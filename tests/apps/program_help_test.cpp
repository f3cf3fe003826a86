// What each executable says with --help, ahead of the host options: what it
// is in its own name, and its own keys, arguments and commands; and what a
// viewer says of a file it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/shell_command.hpp"

namespace {

struct HelpCase {
  std::string program;
  std::string first;                 // the first line
  std::vector<std::string> phrases;  // what else it says
};

TEST(ProgramHelp, EachProgramSaysWhatItIsAndItsOwnKeys) {
  const std::vector<HelpCase> cases = {
      {TXSAVE_PATH, "TXSAVE, the screen capture utility.", {"in a terminal, which sends F12 for PrtSc, Ctrl-F12", "/U"}},
      {TXDOS_PATH, "TXDOS, the DOS prompt of the emulated PC: programs run one after another and",
       {"CD [folder]", "TYPE file", "LINUX [command]", "EXIT ends the run"}},
      {TXDOCS_PATH, "TXDOCS, the manual viewer: shows the manual bound into its own program file",
       {"F1 asks for a page number", "2 prints it"}},
      {TXLIB_PATH, "txlib: help bound into a copy of TXEXEM, the stand-alone help viewer (keyboard and mouse).",
       {"PgUp goes back"}},
      {DEMOHLP_PATH, "demohlp: help bound into a copy of TXTSRM, the resident help viewer (keyboard and mouse).",
       {"Hot key of this copy: Ctrl-LeftShift-F1."}},
      {TXTSRM_PATH, "TXTSRM, the resident help viewer (keyboard and mouse).", {"No help is bound to this copy."}},
  };
  for (const HelpCase& c : cases) {
    txtest::ShellRun run = txtest::RunShell("'" + c.program + "' --help 2>&1");
    EXPECT_EQ(run.status, 0) << c.program;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.first) << run.output;
    for (const std::string& phrase : c.phrases) EXPECT_NE(run.output.find(phrase), std::string::npos) << phrase;
    EXPECT_NE(run.output.find("--keys SCRIPT"), std::string::npos) << "the host options follow: " << c.program;
  }
}

// A viewer shows only the help bound into it: a help file named on its
// command line is said to be left unread, and the run does not start.
TEST(ProgramHelp, AViewerGivenAFileSaysItDoesNotReadIt) {
  struct Case {
    std::string program;
    std::string output;
  };
  const std::string txtsrm = TXTSRM_PATH;
  const std::vector<Case> cases = {
      {txtsrm + " my.hlp",
       "txtsrm: my.hlp: a file given is not read: this viewer shows only the help bound into it (txview my.hlp "
       "shows a help file; txbind " + txtsrm + " my.hlp myhelp binds it into a copy to run as ./myhelp)\n"},
      {std::string(TXLIB_PATH) + " /B MY.HLP",
       "txlib: MY.HLP: a file given is not read: this viewer shows only the help bound into it (txview MY.HLP "
       "shows a help file)\n"},
  };
  for (const Case& c : cases) {
    txtest::ShellRun run = txtest::RunShell(c.program + " 2>&1");
    EXPECT_EQ(run.status, 2) << c.program;
    EXPECT_EQ(run.output, c.output);
  }
}

}  // namespace
