// In a real terminal: a resident viewer pops up over less and over a shell
// run as the foreground, and Esc gives back the pane exactly as it was, cell
// for cell and colour for colour (tmux capture-pane -e before and after).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>

#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;

// What a person sees of a capture with colours: each cell's character with
// the colours it shows in; a blank shows only its background, and a black
// one is the cleared screen's (the painter takes a cleared screen for the
// PC's black blanks and writes them only where something else stood).
std::string SeenCells(const std::string& capture) {
  std::string seen;
  std::string fg = "39", bg = "49", other;
  for (size_t i = 0; i < capture.size(); ++i) {
    if (capture[i] == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find('m', i);
      std::string params = capture.substr(i + 2, end - i - 2) + ";";
      for (size_t at = 0, semi; (semi = params.find(';', at)) != std::string::npos; at = semi + 1) {
        std::string p = params.substr(at, semi - at);
        int n = p.empty() ? 0 : std::stoi(p);
        if (n == 0) fg = "39", bg = "49", other.clear();
        else if ((n >= 30 && n <= 39) || (n >= 90 && n <= 97)) fg = p;
        else if ((n >= 40 && n <= 49) || (n >= 100 && n <= 107)) bg = p;
        else other += p + ",";
      }
      i = end;
    } else if (capture[i] == '\n') {
      while (seen.ends_with("[ 49]")) seen.resize(seen.size() - 5);  // blanks at a line's end show as none
      seen += "\n";
    } else if (capture[i] == ' ') {
      seen += "[ " + (bg == "40" ? std::string("49") : bg) + "]";
    } else {
      seen += "[" + std::string(1, capture[i]) + fg + "/" + bg + other + "]";
    }
  }
  return seen;
}

// The pane with colours once the painter has finished: two captures a
// moment apart that agree.
std::string SettledCapture(const txtest::TmuxPane& pane) {
  std::string last = pane.tmux("capture-pane -p -e");
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string now = pane.tmux("capture-pane -p -e");
    if (now == last) return SeenCells(now);
    last = now;
  }
  return SeenCells(last);
}

struct PopUpCase {
  const char* name;
  const char* command;  // what demohlp goes on into
  const char* shown;    // text on the child's screen once it waits
};

class TmuxPopUp : public testing::TestWithParam<PopUpCase> {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) GTEST_SKIP() << "tmux is not installed";
    folder_ = fs::temp_directory_path() / ("tx_foreground_tmux_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream text(folder_ / "notes.txt");
    for (int i = 1; i <= 60; ++i) text << "line " << i << " of the notes, see ERFLAG\n";
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(TmuxPopUp, EscGivesThePaneBackCellForCell) {
  const PopUpCase& c = GetParam();
  txtest::TmuxPane pane("foreground_tests",
                        {.before = "cd '" + folder_.string() + "' && ",
                         .locale = "LANG=C.UTF-8",
                         .commandLine = std::string(TX_BIN_DIR "/demohlp --run '") + c.command + "'"});
  ASSERT_TRUE(pane.waitFor(c.shown)) << pane.screen();
  std::string before = SettledCapture(pane);
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
  ASSERT_TRUE(pane.waitFor(c.shown)) << pane.screen();
  EXPECT_EQ(SettledCapture(pane), before);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, TmuxPopUp,
    testing::Values(PopUpCase{"Less", "less notes.txt", "line 24 of the notes"},
                    PopUpCase{"Shell", "PS1=\"$ \" sh -i", "$"}),
    [](const testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

}  // namespace
