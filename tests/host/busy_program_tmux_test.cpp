// A real DOS program that keeps the processor busy, in a tmux pane: the DOS
// prompt of the bound resident viewer runs it, and what a person sees while
// it computes or floods the screen with output is read back from the pane.
// Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPopUp = "Tarvix Help  -  Contents";
constexpr const char* kEndedByCtrlC = "demohlp: ended by Ctrl-C (SIGINT)";

// Milliseconds from `since` until the text is on the pane's screen, looked
// for every few milliseconds for up to ten seconds; -1 when it never shows.
long msUntilShown(const txtest::TmuxPane& pane, const std::string& text, Clock::time_point since) {
  auto deadline = since + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (pane.screen().find(text) != std::string::npos)
      return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

class BusyProgramInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    pane_.emplace("busy_program",
                  txtest::PaneProgram{.before = "cd " TX_BUSY_DIR " && ", .commandLine = TX_DEMOHLP_PATH});
    ASSERT_TRUE(pane_->waitFor("C:\\>")) << pane_->screen();
  }
  void start(const std::string& program) {
    pane_->type(program);
    ASSERT_TRUE(pane_->waitFor("C:\\>" + program)) << pane_->screen();
    pane_->keys("Enter");
  }

  std::optional<txtest::TmuxPane> pane_;
};

// Each line shows as it is printed, the hot key pops the viewer up over
// the computing program at once, and it computes on once the viewer is left.
TEST_F(BusyProgramInTmux, AComputingProgramShowsItsLinesAndTheHotKeyPopsUpOverIt) {
  start("COMPUTE");
  ASSERT_TRUE(pane_->waitFor("LINE A")) << pane_->screen();
  auto lineA = Clock::now();
  long lineC = msUntilShown(*pane_, "LINE C", lineA);
  RecordProperty("msFromLineAToLineC", static_cast<int>(lineC));
  EXPECT_GE(lineC, 1000) << "a line a second";
  EXPECT_LE(lineC, 3500) << pane_->screen();

  auto sent = Clock::now();
  pane_->keys("C-S-F1");
  long popUp = msUntilShown(*pane_, kPopUp, sent);
  RecordProperty("msUntilPopUp", static_cast<int>(popUp));
  ASSERT_GE(popUp, 0) << pane_->screen();
  EXPECT_LE(popUp, 250) << "the pop-up came late";

  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor(kPopUp, false)) << pane_->screen();
  EXPECT_TRUE(pane_->waitFor("LINE E")) << pane_->screen();
}

struct BusyCase {
  const char* program;
  const char* output;  // what it shows while it runs
};

class OneCtrlC : public BusyProgramInTmux, public testing::WithParamInterface<BusyCase> {};

// One Ctrl-C ends the run with the message and status it has for a program
// waiting for a key.
TEST_P(OneCtrlC, EndsABusyProgram) {
  start(GetParam().program);
  ASSERT_TRUE(pane_->waitFor(GetParam().output)) << pane_->screen();
  pane_->keys("C-c");
  ASSERT_TRUE(pane_->waitFor("EXIT=1")) << pane_->screen();
  EXPECT_NE(pane_->screen().find(kEndedByCtrlC), std::string::npos) << pane_->screen();
}

INSTANTIATE_TEST_SUITE_P(Programs, OneCtrlC,
                         testing::Values(BusyCase{"COMPUTE", "LINE A"}, BusyCase{"FLOOD", "*flood flood *flood"}),
                         [](const testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.program); });

}  // namespace
