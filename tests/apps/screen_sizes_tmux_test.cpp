// The programs of the PC in tmux panes of other sizes than 80 x 25: on a
// larger pane the screen stands centred with the hint line below it; on a
// pane of 80 x 24 the 24 rows that hold the cursor and what was drawn show.
// Each time the pane shows, row for row, the screen a headless run of the
// same keys dumps. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell_command.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;

struct SizeCase {
  const char* what;
  std::string program;      // run in a folder with WAITKEY.COM and LINES.TXT
  std::string arguments;
  std::string ready;        // shown once the program has drawn its first screen
  std::string typed;        // typed then, with Enter behind it
  std::string keys;         // then these keys (tmux's names, the key script's too)
  std::string shownAtLast;  // shown once they are taken
  int startColumns, startRows;  // the pane as the program starts
  int columns, rows;            // and once it is ready
  int top, left, firstRow, rowsShown;
};

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ScreenSizes : public testing::TestWithParam<SizeCase> {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("tx-sizes-" + std::to_string(random()));
    fs::create_directories(folder_);
    fs::copy_file(fs::path(TX_REALMODE_DIR) / "WAITKEY.COM", folder_ / "WAITKEY.COM");
    std::ofstream lines(folder_ / "LINES.TXT");
    for (int i = 1; i <= 30; ++i) lines << "line " << i << " of thirty\r\n";
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // The 25 rows of the screen a headless run of the same keys ends with.
  std::vector<std::string> headlessRows(const SizeCase& c) {
    std::string script = c.typed.empty() ? c.keys : "\"" + c.typed + "\" Enter " + c.keys;
    txtest::ShellRun run = txtest::RunShell("cd '" + folder_.string() + "' && " + c.program + " --keys '" + script +
                                            "' --dump dump.txt " + c.arguments + " >/dev/null 2>&1; cat dump.txt");
    std::vector<std::string> rows = linesOf(run.output);
    rows.resize(25);
    return rows;
  }

  // What the pane is to show: the rows shown where they stand, blank around
  // them but for the hint line below, which begins with the program's name.
  // Empty when it does; else the first row that differs and the pane.
  static std::string mismatch(const std::vector<std::string>& pane, const std::vector<std::string>& screen,
                              const SizeCase& c, const std::string& name) {
    std::string margin(static_cast<size_t>(c.left), ' ');
    for (int r = 0; r < c.rows; ++r) {
      std::string shown = r < static_cast<int>(pane.size()) ? pane[static_cast<size_t>(r)] : "";
      int pcRow = r - c.top + c.firstRow;
      bool onScreen = r >= c.top && r < c.top + c.rowsShown;
      bool hintRow = r == c.top + c.rowsShown;
      if (onScreen && shown == trimmed(margin + screen[static_cast<size_t>(pcRow)])) continue;
      if (hintRow && shown.starts_with(margin + name + "  ")) continue;
      if (!onScreen && !hintRow && shown.empty()) continue;
      std::string all;
      for (const std::string& line : pane) all += line + "\n";
      return "pane row " + std::to_string(r) + ": '" + shown + "'\n" + all;
    }
    return {};
  }

  fs::path folder_;
};

TEST_P(ScreenSizes, ShowTheRowsOfTheScreenWhereTheyStand) {
  const SizeCase& c = GetParam();
  std::vector<std::string> screen = headlessRows(c);
  txtest::TmuxPane pane("apps_sizes", {.before = "cd '" + folder_.string() + "' && ",
                                       .commandLine = c.program + " " + c.arguments,
                                       .columns = c.startColumns,
                                       .rows = c.startRows});
  ASSERT_TRUE(pane.waitFor(c.ready)) << pane.screen();
  if (c.columns != c.startColumns || c.rows != c.startRows) pane.resize(c.columns, c.rows);
  if (!c.typed.empty()) {
    pane.type(c.typed);
    pane.keys("Enter");
  }
  if (!c.keys.empty()) pane.keys(c.keys);
  ASSERT_TRUE(pane.waitFor(c.shownAtLast)) << pane.screen();
  std::string name = fs::path(c.program).filename().string();
  std::string problem;
  for (int i = 0; i < 250; ++i) {
    problem = mismatch(linesOf(pane.screen()), screen, c, name);
    if (problem.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(problem, "");
}

const std::string kTxview = TXVIEW_PATH;
const std::string kTxlib = TXLIB_PATH;

INSTANTIATE_TEST_SUITE_P(
    PcPrograms, ScreenSizes,
    testing::Values(
        SizeCase{"txview at 160 x 45", kTxview, kTxlib, "Contents", "", "", "Contents",
                 160, 45, 160, 45, 9, 40, 0, 25},
        SizeCase{"txview at 160 x 45, a link followed", kTxview, kTxlib, "Contents", "", "Tab Enter",
                 "The viewer routine", 160, 45, 160, 45, 9, 40, 0, 25},
        SizeCase{"txview at 160 x 45 with --top-left", kTxview, "--top-left " + kTxlib, "Contents", "", "", "Contents",
                 160, 45, 160, 45, 0, 0, 0, 25},
        SizeCase{"txview resized to 121 x 30", kTxview, kTxlib, "Contents", "", "Tab", "Contents",
                 80, 25, 121, 30, 2, 20, 0, 25},
        SizeCase{"txview at 80 x 24", kTxview, kTxlib, "Contents", "", "", "Contents",
                 80, 24, 80, 24, 0, 0, 0, 24},
        SizeCase{"txview at 80 x 24, a link followed", kTxview, kTxlib, "Contents", "", "Tab Enter",
                 "The viewer routine", 80, 24, 80, 24, 0, 0, 0, 24},
        SizeCase{"txdocs at 80 x 24, its keys on the last row", TXDOCS_PATH, "", "Quillet DOC's", "", "",
                 "Press a key to continue", 80, 24, 80, 24, 0, 0, 1, 24},
        SizeCase{"the prompt at 80 x 24, scrolled", TXDOS_PATH, "", "C:\\>", "TYPE LINES.TXT", "", "line 30 of thirty",
                 80, 24, 80, 24, 0, 0, 1, 24},
        SizeCase{"the prompt started at 80 x 24, resized to 100 x 28", TXDOS_PATH, "", "C:\\>", "TYPE LINES.TXT", "",
                 "line 30 of thirty", 80, 24, 100, 28, 1, 10, 0, 25},
        SizeCase{"a real DOS program under the pop-up at 160 x 45", DEMOHLP_PATH, "", "C:\\>", "WAITKEY", "C-S-F1",
                 "Error codes in ErFlag", 160, 45, 160, 45, 9, 40, 0, 25},
        SizeCase{"a real DOS program under the pop-up at 80 x 24", DEMOHLP_PATH, "", "C:\\>", "WAITKEY", "C-S-F1",
                 "Error codes in ErFlag", 80, 24, 80, 24, 0, 0, 0, 24}),
    [](const testing::TestParamInfo<SizeCase>& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

}  // namespace
