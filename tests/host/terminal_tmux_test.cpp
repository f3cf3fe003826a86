// The terminal host end to end: the probe program runs in a tmux pane of
// 80 x 25 with TERM=xterm-256color and the C locale; keys and mouse reports
// are sent to the pane and the pane's contents read back. Skipped where tmux
// is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string shellOutput(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

class TmuxPane : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "host_tests_" + std::to_string(getpid());
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe "
         "'env TERM=xterm-256color LANG=C LC_ALL= " HOSTPROBE_PATH " /T; echo EXIT=$?; sleep 60'");
    ASSERT_TRUE(waitFor("TAIL:[ /T]")) << pane();
  }
  void TearDown() override {
    if (!socket_.empty()) tmux("kill-server");
  }
  std::string tmux(const std::string& args) { return shellOutput("tmux -L " + socket_ + " " + args + " 2>&1"); }
  // An xterm mouse report in SGR form, as the terminal would send it.
  void sendMouse(const std::string& report) { tmux("send-keys -t probe -l \"$(printf '\\033[<" + report + "')\""); }
  std::string pane() { return tmux("capture-pane -p -t probe"); }
  std::string paneFlag(const std::string& format) { return tmux("display-message -p -t probe '" + format + "'"); }
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  // The probe program: the child of the pane's shell.
  pid_t probePid() {
    std::string shell = paneFlag("#{pane_pid}");
    std::string child = shellOutput("pgrep -P " + shell.substr(0, shell.size() - 1) + " -x hostprobe");
    return child.empty() ? 0 : static_cast<pid_t>(std::stol(child));
  }
  std::string socket_;
};

TEST_F(TmuxPane, ShowsTheScreenTakesKeysAndMouseAndGivesTheTerminalBack) {
  std::string screen = pane();
  EXPECT_NE(screen.find(" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#$%&'()*+,-./0123456789:;<=>?"), std::string::npos);
  EXPECT_NE(screen.find("xyz{|}~⌂"), std::string::npos);
  EXPECT_NE(screen.find("╚╔╩╦╠═╬"), std::string::npos);
  EXPECT_EQ(paneFlag("#{alternate_on} #{mouse_sgr_flag} #{mouse_all_flag}"), "1 1 1\n");

  tmux("send-keys -t probe C-S-F1");
  EXPECT_TRUE(waitFor("KEY 5E00")) << pane();
  tmux("send-keys -t probe BTab");
  EXPECT_TRUE(waitFor("KEY 0F00")) << pane();
  tmux("send-keys -t probe C-PgUp");
  EXPECT_TRUE(waitFor("KEY 8400")) << pane();
  tmux("send-keys -t probe a Q M-x");
  EXPECT_TRUE(waitFor("KEY 2D00")) << pane();
  EXPECT_TRUE(waitFor("TYPED:aQ")) << pane();

  sendMouse("35;31;11M");  // a move with no button held
  EXPECT_TRUE(waitFor("MOUSE 10,30 B0")) << pane();
  sendMouse("0;10;5M");
  EXPECT_TRUE(waitFor("MOUSE 04,09 B1")) << pane();
  sendMouse("32;21;8M");
  EXPECT_TRUE(waitFor("MOUSE 07,20 B1")) << pane();
  sendMouse("0;21;8m");
  EXPECT_TRUE(waitFor("MOUSE 07,20 B0")) << pane();

  tmux("resize-window -t probe -x 60 -y 20");
  EXPECT_TRUE(waitFor("Tarvix needs a terminal of at least 80 x 25 (now 60 x 20)")) << pane();
  tmux("resize-window -t probe -x 80 -y 25");
  EXPECT_TRUE(waitFor("TYPED:aQ")) << pane();

  tmux("send-keys -t probe Escape");
  ASSERT_TRUE(waitFor("EXIT=0")) << pane();
  EXPECT_EQ(paneFlag("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1\n");
  EXPECT_NE(pane().find("HOSTPROBE\nEXIT=0"), std::string::npos) << pane();
}

struct SignalCase {
  const char* name;
  int number;
  const char* exitLine;  // what the shell reports behind the program
};

class TmuxPaneSignal : public TmuxPane, public testing::WithParamInterface<SignalCase> {};

TEST_P(TmuxPaneSignal, GivesTheTerminalBack) {
  pid_t probe = probePid();
  ASSERT_GT(probe, 0);
  ASSERT_EQ(kill(probe, GetParam().number), 0);
  ASSERT_TRUE(waitFor(GetParam().exitLine)) << pane();
  EXPECT_EQ(paneFlag("#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag}"), "0 0 1 0\n");
}

// SIGINT and SIGTERM are ncurses' (it ends with status 1); the others are the
// host's, which then die of the signal (128 + its number).
INSTANTIATE_TEST_SUITE_P(Signals, TmuxPaneSignal,
                         testing::Values(SignalCase{"INT", SIGINT, "EXIT=1"}, SignalCase{"TERM", SIGTERM, "EXIT=1"},
                                         SignalCase{"HUP", SIGHUP, "EXIT=129"},
                                         SignalCase{"SEGV", SIGSEGV, "EXIT=139"},
                                         SignalCase{"ABRT", SIGABRT, "EXIT=134"}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Processor time (user + system) a process has used, in clock ticks.
long cpuTicks(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

TEST_F(TmuxPane, AProgramWaitingForAKeyCostsNoProcessorTime) {
  pid_t pid = probePid();
  ASSERT_GT(pid, 0);
  std::string probe = std::to_string(pid);
  long before = cpuTicks(probe);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  long used = cpuTicks(probe) - before;
  long perSecond = sysconf(_SC_CLK_TCK);
  RecordProperty("cpuTicksIn3Seconds", static_cast<int>(used));
  EXPECT_LE(used, perSecond * 3 / 50) << "more than 2% of a processor while waiting";
}

}  // namespace
