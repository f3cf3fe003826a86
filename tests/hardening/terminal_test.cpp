// The terminal under a running viewing of TXLIB in a tmux pane: it shrinks
// and grows back, it is hung up, or it goes away altogether. The program
// waits and draws again, or ends, and leaves the terminal usable; it never
// stays behind without a terminal. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string ShellOutput(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

class ViewingInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "hardening_" + std::to_string(getpid());
    pidFile_ = std::filesystem::temp_directory_path() / (socket_ + ".pid");
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s view \"env TERM=xterm-256color LANG=C.UTF-8 sh -c 'echo \\$\\$ > " +
         pidFile_.string() + "; exec " TX_TXLIB_PATH "'; echo EXIT=\\$?; sleep 60\"");
    ASSERT_TRUE(WaitFor("Tarvix Help  -  Contents")) << Pane();
    std::ifstream(pidFile_) >> pid_;
    ASSERT_GT(pid_, 0);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    tmux("kill-server");
    std::filesystem::remove(pidFile_);
  }
  std::string tmux(const std::string& args) { return ShellOutput("tmux -L " + socket_ + " " + args + " 2>&1"); }
  std::string Pane() { return tmux("capture-pane -p -t view"); }
  std::string Flags(const std::string& format) { return tmux("display-message -p -t view '" + format + "'"); }
  // Up to ten seconds: the sanitizer builds start slowly on a busy machine.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 330; ++i) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  bool Running() const { return kill(pid_, 0) == 0; }

  std::string socket_;
  std::filesystem::path pidFile_;
  pid_t pid_ = 0;
};

TEST_F(ViewingInTmux, AShrunkTerminalWaitsAndTheViewingGoesOnWhenItGrowsBack) {
  tmux("resize-window -t view -x 60 -y 20");
  EXPECT_TRUE(WaitFor("Tarvix needs a terminal of at least 80 x 25 (now 60 x 20)")) << Pane();
  tmux("send-keys -t view Enter");  // taken while the terminal is too small: follows the first link
  tmux("resize-window -t view -x 80 -y 25");
  EXPECT_TRUE(WaitFor("Keys of every viewer")) << Pane();
  tmux("send-keys -t view Escape");
  ASSERT_TRUE(WaitFor("EXIT=0")) << Pane();
  EXPECT_EQ(Flags("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1\n");
}

TEST_F(ViewingInTmux, AHangUpEndsTheProgramAndGivesTheTerminalBack) {
  tmux("send-keys -t view Enter");
  ASSERT_TRUE(WaitFor("Keys of every viewer")) << Pane();
  ASSERT_EQ(kill(pid_, SIGHUP), 0);
  ASSERT_TRUE(WaitFor("EXIT=129")) << Pane();
  EXPECT_EQ(Flags("#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag}"), "0 0 1 0\n");
}

TEST_F(ViewingInTmux, ATerminalThatGoesAwayEndsTheProgram) {
  tmux("kill-pane -t view");
  bool ended = false;
  for (int i = 0; i < 330 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ended = !Running();
  }
  EXPECT_TRUE(ended) << "TXLIB still runs without its terminal";
}

}  // namespace
