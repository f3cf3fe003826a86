// The terminal under a running viewing of TXLIB in a tmux pane: it shrinks
// and grows back, it is hung up, or it goes away altogether. The program
// waits and draws again, or ends, and leaves the terminal usable; it never
// stays behind without a terminal. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.hpp"

namespace {

class ViewingInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    pidFile_ = std::filesystem::temp_directory_path() / ("hardening_" + std::to_string(getpid()) + ".pid");
    // The shell notes its process id and becomes TXLIB, so the id is TXLIB's.
    pane_.emplace("hardening", txtest::PaneProgram{.locale = "LANG=C.UTF-8",
                                                   .commandLine = "sh -c 'echo $$ > " + pidFile_.string() +
                                                                  "; exec " TX_TXLIB_PATH "'"});
    ASSERT_TRUE(pane_->waitFor("Tarvix Help  -  Contents")) << pane_->screen();
    std::ifstream(pidFile_) >> pid_;
    ASSERT_GT(pid_, 0);
  }
  void TearDown() override {
    if (pane_) std::filesystem::remove(pidFile_);
  }
  bool Running() const { return kill(pid_, 0) == 0; }

  std::optional<txtest::TmuxPane> pane_;
  std::filesystem::path pidFile_;
  pid_t pid_ = 0;
};

TEST_F(ViewingInTmux, AShrunkTerminalWaitsAndTheViewingGoesOnWhenItGrowsBack) {
  pane_->resize(60, 20);
  EXPECT_TRUE(pane_->waitFor("Tarvix needs a terminal of at least 80 x 24 (now 60 x 20)")) << pane_->screen();
  EXPECT_TRUE(pane_->waitFor("Enlarge it to go on; Ctrl-C ends the run.")) << pane_->screen();
  pane_->keys("Enter");  // taken while the terminal is too small: follows the first link
  pane_->resize(80, 25);
  EXPECT_TRUE(pane_->waitFor("Keys of every viewer")) << pane_->screen();
  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  EXPECT_EQ(pane_->format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1\n");
}

TEST_F(ViewingInTmux, AHangUpEndsTheProgramAndGivesTheTerminalBack) {
  pane_->keys("Enter");
  ASSERT_TRUE(pane_->waitFor("Keys of every viewer")) << pane_->screen();
  ASSERT_EQ(kill(pid_, SIGHUP), 0);
  ASSERT_TRUE(pane_->waitFor("EXIT=129")) << pane_->screen();
  EXPECT_EQ(pane_->format("#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag}"), "0 0 1 0\n");
}

TEST_F(ViewingInTmux, ATerminalThatGoesAwayEndsTheProgram) {
  pane_->tmux("kill-pane -t pane");
  bool ended = false;
  for (int i = 0; i < 330 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ended = !Running();
  }
  EXPECT_TRUE(ended) << "TXLIB still runs without its terminal";
}

}  // namespace
