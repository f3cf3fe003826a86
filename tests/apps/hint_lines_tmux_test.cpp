// The host's line below the PC screen as each kind of program words it, in
// a tmux pane made 80 x 26 once the program runs: the executable's name, the
// keys that follow links, and those that leave it or end the run. (A Linux
// program under a resident one has the whole terminal: its hot key is said
// otherwise, tests/host/foreground/size_tmux_test.cpp.) Skipped where tmux
// is not installed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_pane.hpp"

namespace {

struct HintCase {
  const char* what;
  std::string commandLine;
  std::string shownFirst;  // on the PC screen once the program is ready
  std::string hint;        // the pane's 26th line
};

class HintLines : public testing::TestWithParam<HintCase> {};

TEST_P(HintLines, NameTheProgramAndItsKeys) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  const HintCase& c = GetParam();
  txtest::TmuxPane pane("apps_tests", {.before = "cd /tmp && ", .commandLine = c.commandLine});
  ASSERT_TRUE(pane.waitFor(c.shownFirst)) << pane.screen();
  pane.resize(80, 26);
  ASSERT_TRUE(pane.waitFor(c.hint)) << pane.screen();
  std::istringstream lines(pane.screen());
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 26u) << pane.screen();
  EXPECT_EQ(rows[25], c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HintLines,
    testing::Values(
        HintCase{"prompt", TXDOS_PATH, "C:\\>", "txdos  HELP: the commands  EXIT: end the run"},
        HintCase{"resident viewer", DEMOHLP_PATH, "C:\\>",
                 "demohlp  Ctrl-LeftShift-F1: pop up the help (Esc closes it)  EXIT: end the run"},
        HintCase{"screen capture", TXSAVE_PATH, "Press Ctrl-F12 (Ctrl-PrtSc) to activate",
                 "txsave  Ctrl-F12 (Ctrl-PrtSc): save the screen to a file  EXIT: end the run"},
        HintCase{"manual", TXDOCS_PATH, "Quillet DOC's", "txdocs  1: read  2: print  3: quit  Esc: back to the menu"},
        HintCase{"help file viewer", TXVIEW_PATH " " TXLIB_PATH, "Tarvix Help  -  Contents",
                 "txview  Tab, Shift-Tab: links  Enter: follow  PgUp: back  Esc: menu  F1: keys"},
        HintCase{"stand-alone viewer", TXLIB_PATH, "Tarvix Help  -  Contents",
                 "txlib  Tab, Shift-Tab: links  Enter, click: follow  PgUp: back  Esc: leave"},
        HintCase{"stand-alone viewer without the mouse", TXLIB_PATH " --no-mouse", "Tarvix Help  -  Contents",
                 "txlib  Tab, Shift-Tab: links  Enter: follow  PgUp: back  Esc: leave"}),
    [](const testing::TestParamInfo<HintCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

}  // namespace
