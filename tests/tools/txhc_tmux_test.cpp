// txhc in a terminal: a tmux pane runs it with its standard output on the
// pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux_pane.hpp"

namespace {

// A help file is bytes, never text for a terminal: "-" on a terminal is
// refused.
TEST(TxhcInTmux, RefusesToWriteAHelpFileToTheTerminal) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  txtest::TmuxPane pane("tools_tests", {.commandLine = std::string(TX_TXHC) + " " TX_DEMO_SOURCE " -"});
  EXPECT_TRUE(pane.waitFor("txhc: a help file is not written to a terminal: give a file, or - into a pipe"))
      << pane.screen();
  EXPECT_TRUE(pane.waitFor("EXIT=1")) << pane.screen();
}

}  // namespace
