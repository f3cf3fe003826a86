// txview in a terminal: a tmux pane of 80 x 25 runs it over a small help
// file; keys are sent to the pane and the pane's contents read back.
// Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

txtest::HelpBook Book() {
  txtest::HelpBook book;
  book.screens.push_back({.name = "CONTENTS", .left = 10, .top = 4, .width = 40, .text = {"Book contents"}});
  book.screens.push_back({.name = "ALPHA", .left = 12, .top = 6, .width = 40, .text = {"The first letter"}});
  return book;
}

class TxViewInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    folder_.write("BOOK.HLP", txtest::HelpFileBytes(Book()));
  }
  void start(const std::string& commandLine) {
    pane_.emplace("view_tests", txtest::PaneProgram{.before = "cd " + folder_.path().string() + " && ",
                                                    .commandLine = commandLine});
  }

  txtest::HostFolder folder_;
  std::optional<txtest::TmuxPane> pane_;
};

// As less does, txview reads its keys from the terminal when its output goes
// to a pipe, and shows the screen there.
TEST_F(TxViewInTmux, OutputToAPipeStillShowsTheScreenAndTakesKeys) {
  start(std::string(TXVIEW_PATH) + " BOOK.HLP | head -3");
  ASSERT_TRUE(pane_->waitFor("Book contents")) << pane_->screen();
  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("1) - Contents")) << pane_->screen();
  pane_->keys("4");
  EXPECT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
}

}  // namespace
