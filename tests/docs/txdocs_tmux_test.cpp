// bin/txdocs end to end in a terminal: a tmux pane of 80 x 25 running the
// program with the Tarvix manual bound to it, keys sent to the pane and the
// pane's contents read back; the printed file lands in the current
// directory, drive C:. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Drives the program from outside: every action is a separate tmux command run through a shell,
// and after the keys of a step the test polls the captured pane until the text of the next state
// appears. SetUp starts a tmux server of its own, and the helpers reach it by the socket name kept
// in the fixture. The single test goes through title, menu, viewer and printing in one session, so
// each step relies on the screen the step before it left.
std::string ShellOutput(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

class TxDocsInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "txdocs-tmux-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    socket_ = "docs_tests_" + std::to_string(getpid());
    // The shell prints the exit status and then sleeps, which keeps the pane alive to be read
    // after the program ends. The empty configuration file keeps a user's own tmux settings out.
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s docs 'cd " + folder_.string() +
         " && env TERM=xterm-256color LANG=C.UTF-8 " TXDOCS_PATH "; echo EXIT=$?; sleep 60'");
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed SetUp; an empty member means there is nothing to
    // undo.
    if (!socket_.empty()) tmux("kill-server");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::string tmux(const std::string& args) { return ShellOutput("tmux -L " + socket_ + " " + args + " 2>&1"); }
  void keys(const std::string& keys) { tmux("send-keys -t docs " + keys); }
  // With -l tmux sends the characters as they are instead of looking up key names; the text must
  // hold no single quote.
  void type(const std::string& text) { tmux("send-keys -t docs -l '" + text + "'"); }
  std::string pane() { return tmux("capture-pane -p -t docs"); }
  bool waitFor(const std::string& text) {
    // 200 tries with 30 ms between them give up after six seconds or a little more.
    for (int i = 0; i < 200; ++i) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  std::string file(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
  std::string socket_;
};

TEST_F(TxDocsInTmux, ShowsPagesJumpsPrintsToAFileAndQuits) {
  ASSERT_TRUE(waitFor("Quillet DOC's")) << pane();
  EXPECT_NE(pane().find("Tarvix User Manual"), std::string::npos);
  EXPECT_NE(pane().find("Press a key to continue,  Esc-Quit"), std::string::npos);

  keys("Enter");
  ASSERT_TRUE(waitFor("1) - View Manual on Screen")) << pane();
  keys("1");
  ASSERT_TRUE(waitFor("T A R V I X")) << pane();
  EXPECT_NE(pane().find("Page  1   of   17"), std::string::npos) << pane();
  EXPECT_NE(pane().find("╔════"), std::string::npos) << "box characters as the PC shows them";

  keys("F1");
  ASSERT_TRUE(waitFor("Enter Page Number:")) << pane();
  type("12");
  keys("Enter");
  ASSERT_TRUE(waitFor("THE VIEWER ROUTINE TxViewOvr AND TxViewOvrM")) << pane();
  EXPECT_NE(pane().find("Page  12  of   17"), std::string::npos) << pane();

  keys("Escape");
  ASSERT_TRUE(waitFor("2) - Print Manual")) << pane();
  keys("2");
  ASSERT_TRUE(waitFor("Device or File Name:")) << pane();
  type("out.txt");
  keys("Enter Enter");
  type("1 ");
  keys("Enter");
  type("3");
  keys("Enter");
  type("3  ");
  keys("Enter");
  ASSERT_TRUE(waitFor("Press a key to continue")) << pane();
  keys("Space");
  ASSERT_TRUE(waitFor("Enter Selection:")) << pane();
  keys("3");
  ASSERT_TRUE(waitFor("EXIT=0")) << pane();

  std::string printed = file("OUT.TXT");
  EXPECT_TRUE(printed.starts_with(" INSTALLING AND BUILDING WITH ./tx\r\n")) << printed.substr(0, 200);
  EXPECT_TRUE(printed.ends_with("   cd mybuild && ctest\r\n\f\r\n")) << printed.substr(printed.size() - 100);
  // The text ends in \f\r\n, so a first form feed at size - 3 rules out any earlier one.
  EXPECT_EQ(printed.find('\f'), printed.size() - 3) << "one page, one form feed";
}

}  // namespace
