// The demonstration TXLIB end to end in a real terminal: a tmux pane of
// 80 x 25 with TERM=xterm-256color; keys are sent to the pane and what a
// person sees is read back from it. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_pane.hpp"

namespace {

class DemoPane : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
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

// The pane's lines (without their line ends).
std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Below the PC screen, where the terminal has a row to spare, the host's
// own line names the program and its keys, in reverse video; a terminal of
// 80 x 25 has no such row and shows the PC screen alone.
TEST_F(DemoPane, AHintLineBelowThePcScreenWhereTheTerminalHasARowToSpare) {
  const std::string hint = "txlib  Tab, Shift-Tab: links  Enter, click: follow  PgUp: back  Esc: leave";
  std::vector<std::string> pcScreen = Lines(pane_->screen());
  ASSERT_EQ(pcScreen.size(), 25u);
  EXPECT_EQ(pane_->screen().find(hint), std::string::npos) << "80 x 25: no room for it";

  pane_->resize(80, 26);
  ASSERT_TRUE(pane_->waitFor(hint)) << pane_->screen();
  std::vector<std::string> lines = Lines(pane_->screen());
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[25], hint);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 25), pcScreen) << "the PC screen as it was";
  std::string styled = pane_->tmux("capture-pane -p -e -t pane -S 25 -E 25");
  EXPECT_NE(styled.find("\033[7m"), std::string::npos) << styled;

  pane_->resize(100, 30);
  ASSERT_TRUE(pane_->waitFor("Tarvix Help  -  Contents")) << pane_->screen();
  ASSERT_TRUE(pane_->waitFor(hint)) << pane_->screen();
  lines = Lines(pane_->screen());
  ASSERT_GE(lines.size(), 26u);
  EXPECT_EQ(lines[25], hint) << pane_->screen();
  for (size_t row = 26; row < lines.size(); ++row) EXPECT_EQ(lines[row], "") << "row " << row;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 25), pcScreen) << "nothing right of the PC screen";

  pane_->resize(80, 25);
  ASSERT_TRUE(pane_->waitFor("Shift-Tab: links", false)) << pane_->screen();
  EXPECT_TRUE(pane_->waitFor("Tarvix Help  -  Contents")) << pane_->screen();
  EXPECT_EQ(Lines(pane_->screen()), pcScreen);

  pane_->keys("Tab");  // a frame after the resize: the line stays away
  pane_->resize(80, 26);
  ASSERT_TRUE(pane_->waitFor(hint)) << pane_->screen();
  EXPECT_EQ(Lines(pane_->screen())[25], hint);
  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  EXPECT_EQ(pane_->screen().find("Shift-Tab: links"), std::string::npos) << "gone with the alternate screen";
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
