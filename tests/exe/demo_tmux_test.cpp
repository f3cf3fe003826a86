// The demonstration TXLIB end to end in a real terminal: a tmux pane of
// 80 x 25 with TERM=xterm-256color; keys are sent to the pane and what a
// person sees is read back from it. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class DemoPane : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "exe_tests_" + std::to_string(getpid());
    // The shell's own screen first, so that its return can be seen.
    Tmux("-f /dev/null new-session -d -x 80 -y 25 -s demo "
         "'echo SHELL SCREEN; env TERM=xterm-256color LANG=C LC_ALL= " TXLIB_PATH "; echo EXIT=$?; sleep 60'");
    ASSERT_TRUE(WaitFor("Tarvix Help  -  Contents")) << Pane();
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server");
  }
  std::string Tmux(const std::string& args) { return ShellOutput("tmux -L " + socket_ + " " + args + " 2>&1"); }
  std::string Pane() { return Tmux("capture-pane -p -t demo"); }
  std::string PaneFlags(const std::string& format) { return Trimmed(Tmux("display -p -t demo '" + format + "'")); }
  void Send(const std::string& keys) { Tmux("send-keys -t demo " + keys); }
  bool WaitFor(const std::string& text, bool present = true) {
    for (int i = 0; i < 300; ++i) {
      if ((Pane().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The demonstration's process, a child of the pane's shell.
  std::string DemoPid() {
    std::string shell = PaneFlags("#{pane_pid}");
    return Trimmed(ShellOutput("pgrep -P " + shell + " -x txlib"));
  }

  std::string socket_;
};

TEST_F(DemoPane, ShowsTheContentsFollowsALinkGoesBackAndGivesTheTerminalBack) {
  std::string screen = Pane();
  EXPECT_NE(screen.find("▒▒▒▒▒▒╔═══"), std::string::npos) << screen;  // window over the shaded background
  EXPECT_NE(screen.find("Using the viewer"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SHELL SCREEN"), std::string::npos) << screen;
  EXPECT_EQ(PaneFlags("#{alternate_on}"), "1");

  Send("Enter");  // the first link: the keys of the viewer
  ASSERT_TRUE(WaitFor("Keys of every viewer")) << Pane();
  EXPECT_TRUE(WaitFor("Tarvix Help  -  Contents", false)) << Pane();

  Send("PgUp");
  ASSERT_TRUE(WaitFor("Tarvix Help  -  Contents")) << Pane();
  EXPECT_EQ(Pane().find("Keys of every viewer"), std::string::npos) << Pane();

  Send("Escape");
  ASSERT_TRUE(WaitFor("EXIT=0")) << Pane();
  EXPECT_EQ(PaneFlags("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_NE(Pane().find("SHELL SCREEN\n"
                        "Tarvix! EXE (M)Viewer  Version 1.01  (/B = Mono)\n"
                        "Written by the Tarvix developers; free to use and to pass on.\n"
                        "\n"
                        "EXIT=0"),
            std::string::npos)
      << Pane();
  EXPECT_EQ(Pane().find("▒"), std::string::npos) << Pane();
}

TEST_F(DemoPane, SigtermGivesTheTerminalBack) {
  std::string pid = DemoPid();
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(WaitFor("EXIT=")) << Pane();
  EXPECT_EQ(PaneFlags("#{alternate_on} #{cursor_flag}"), "0 1");
  std::string screen = Pane();
  EXPECT_NE(screen.find("SHELL SCREEN"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Tarvix Help"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("▒"), std::string::npos) << screen;
}

}  // namespace
