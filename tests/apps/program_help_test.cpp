// What each executable says with --help, ahead of the host options: what it
// is in its own name, and its own keys, arguments and commands.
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

}  // namespace
