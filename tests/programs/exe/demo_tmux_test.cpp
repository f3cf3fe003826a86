// The demonstration TXLIB end to end in a real terminal: a tmux pane of
// 80 x 25 with TERM=xterm-256color; keys are sent to the pane and what a
// person sees is read back from it. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/tmux_pane.hpp"

namespace {

class DemoPane : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) GTEST_SKIP() << "tmux is not installed";
    // The shell's own screen first, so that its return can be seen.
    pane_.emplace("exe_tests", txtest::PaneProgram{.before = "echo SHELL SCREEN; ", .commandLine = TXLIB_PATH});
    ASSERT_TRUE(pane_->waitFor("Tarvix Help  -  Contents")) << pane_->screen();
  }
  std::string PaneFlags(const std::string& format) {
    std::string flags = pane_->format(format);
    if (flags.ends_with('\n')) flags.pop_back();
    return flags;
  }

  std::optional<txtest::TmuxPane> pane_;
};

TEST_F(DemoPane, ShowsTheContentsFollowsALinkGoesBackAndGivesTheTerminalBack) {
  std::string screen = pane_->screen();
  EXPECT_NE(screen.find("▒▒▒▒▒▒╔═══"), std::string::npos) << screen;  // window over the shaded background
  EXPECT_NE(screen.find("Using the viewer"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SHELL SCREEN"), std::string::npos) << screen;
  EXPECT_EQ(PaneFlags("#{alternate_on}"), "1");

  pane_->keys("Enter");  // the first link: the keys of the viewer
  ASSERT_TRUE(pane_->waitFor("Keys of every viewer")) << pane_->screen();
  EXPECT_TRUE(pane_->waitFor("Tarvix Help  -  Contents", false)) << pane_->screen();

  pane_->keys("PgUp");
  ASSERT_TRUE(pane_->waitFor("Tarvix Help  -  Contents")) << pane_->screen();
  EXPECT_EQ(pane_->screen().find("Keys of every viewer"), std::string::npos) << pane_->screen();

  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  EXPECT_EQ(PaneFlags("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_NE(pane_->screen().find("SHELL SCREEN\n"
                        "Tarvix! EXE (M)Viewer  Version 1.01  (/B = Mono)\n"
                        "Written by the Tarvix developers; free to use and to pass on.\n"
                        "\n"
                        "EXIT=0"),
            std::string::npos)
      << pane_->screen();
  EXPECT_EQ(pane_->screen().find("▒"), std::string::npos) << pane_->screen();
}

TEST_F(DemoPane, SigtermGivesTheTerminalBack) {
  std::string pid = pane_->childPid("txlib");
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(pane_->waitFor("EXIT=")) << pane_->screen();
  EXPECT_EQ(PaneFlags("#{alternate_on} #{cursor_flag}"), "0 1");
  std::string screen = pane_->screen();
  EXPECT_NE(screen.find("SHELL SCREEN"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Tarvix Help"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("▒"), std::string::npos) << screen;
}

}  // namespace
