// A Linux program under a resident program at the terminal's own size, in
// a real terminal: at every size it shows exactly as it does run directly
// in the same pane (tmux capture-pane -e compared byte for byte), follows a
// resize as directly, the pop-up comes up over the window of its screen
// that holds the cursor and Esc gives the pane back as it was; TXSAVE saves
// that window; the hot key is said until the program's first output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/foreground/pane_captures.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using txtest::Installed;
using txtest::SettledCapture;

struct Size {
  int columns;
  int rows;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TmuxChildSize : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    folder_ = fs::temp_directory_path() / ("tx_child_size_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream text(folder_ / "notes.txt");
    for (int i = 1; i <= 150; ++i) text << "line " << i << " of the notes, see ERFLAG or POSFLAG\n";
    std::ofstream far(folder_ / "far.txt");
    for (int i = 1; i <= 110; ++i) far << (i == 100 ? std::string(100, ' ') + "see ERFLAG here" : "line") << "\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The command run directly, as the resident program runs it (through
  // sh -c), or under `demohlp --run`.
  txtest::PaneProgram Direct(const std::string& command, Size size) const {
    return {.before = "cd '" + folder_.string() + "' && ",
            .locale = "LANG=C.UTF-8",
            .commandLine = "sh -c '" + command + "'",
            .columns = size.columns,
            .rows = size.rows};
  }
  txtest::PaneProgram UnderDemohlp(const std::string& command, Size size) const {
    txtest::PaneProgram p = Direct(command, size);
    p.commandLine = std::string(TX_BIN_DIR "/demohlp --run '") + command + "'";
    return p;
  }
  fs::path folder_;
};

struct ProgramCase {
  const char* name;
  const char* command;
  const char* shown;  // on the screen once it waits
  bool exact;         // false: its screen changes by itself (a clock), only its layout is compared
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

constexpr ProgramCase kPrograms[] = {
    {"VimWithColours", "vim -n -u NONE -i NONE -N +\"syntax on\" +\"set nu hls\" +/notes notes.txt", "line 3 of", true},
    {"Less", "less notes.txt", "line 3 of", true},
    {"ShellInColours",
     "printf \"\\033[38;5;196mred\\033[0m \\033[1;3;4mbold\\033[0m \\033[48;2;10;200;30mrgb\\033[0m "
     "\\303\\251 \\346\\227\\245\\346\\234\\254\\n\"; PS1=\"$ \" sh -i",
     "$", true},
    {"Htop", "htop -d 100", "F1Help", false},
};

constexpr Size kSizes[] = {{80, 24}, {120, 40}, {200, 60}, {400, 120}};

class TmuxProgramAtSize : public TmuxChildSize,
                          public testing::WithParamInterface<std::tuple<ProgramCase, Size>> {};

// The row of each line that holds `text`, and the last row's text.
std::string Layout(const std::string& screen, const std::string& text) {
  std::vector<std::string> lines = Lines(screen);
  std::string layout;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) layout += std::to_string(i) + " ";
  return layout + (lines.empty() ? "" : lines.back().substr(0, 20));
}

TEST_P(TmuxProgramAtSize, ShowsAsItDoesRunDirectly) {
  auto [program, size] = GetParam();
  std::string tool = std::string(program.command).substr(0, std::string(program.command).find(' '));
  if (!Installed(tool)) FAIL() << tool << " is not installed (./tx installs it)";
  std::string direct, under, directText, underText;
  {
    txtest::TmuxPane pane("child_size_tests", Direct(program.command, size));
    ASSERT_TRUE(pane.waitFor(program.shown)) << pane.screen();
    direct = SettledCapture(pane);
    directText = pane.screen();
  }
  {
    txtest::TmuxPane pane("child_size_tests", UnderDemohlp(program.command, size));
    ASSERT_TRUE(pane.waitFor(program.shown)) << pane.screen();
    under = SettledCapture(pane);
    underText = pane.screen();
  }
  if (program.exact) {
    EXPECT_EQ(under, direct);
  } else {
    EXPECT_EQ(Layout(underText, "PID"), Layout(directText, "PID")) << underText;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TmuxProgramAtSize, testing::Combine(testing::ValuesIn(kPrograms), testing::ValuesIn(kSizes)),
    [](const testing::TestParamInfo<std::tuple<ProgramCase, Size>>& info) {
      const Size& s = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(s.columns) + "x" +
             std::to_string(s.rows);
    });

// Over each program at each size: the pop-up comes up over the window that
// holds the cursor, and Esc gives the pane back byte for byte.
TEST_P(TmuxProgramAtSize, EscAfterThePopUpGivesThePaneBack) {
  auto [program, size] = GetParam();
  std::string tool = std::string(program.command).substr(0, std::string(program.command).find(' '));
  if (!Installed(tool)) FAIL() << tool << " is not installed (./tx installs it)";
  txtest::TmuxPane pane("child_size_tests", UnderDemohlp(program.command, size));
  ASSERT_TRUE(pane.waitFor(program.shown)) << pane.screen();
  std::string before = SettledCapture(pane);
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
  EXPECT_EQ(SettledCapture(pane), before);
}

class TmuxPopUpAtSize : public TmuxChildSize, public testing::WithParamInterface<Size> {};

// vim with its cursor on a word far from the top left corner: the pop-up
// shows that word's screen over the 80 x 25 window that holds the cursor,
// and Esc gives the pane back byte for byte.
TEST_P(TmuxPopUpAtSize, ComesUpOnTheWordUnderTheCursorAndEscGivesThePaneBack) {
  if (!Installed("vim")) FAIL() << "vim is not installed (./tx installs it)";
  Size size = GetParam();
  txtest::TmuxPane pane("child_size_tests",
                        UnderDemohlp("vim -n -u NONE -i NONE -N +\"syntax on\" +/ERFLAG +\"normal! w\" far.txt", size));
  ASSERT_TRUE(pane.waitFor("see ERFLAG here")) << pane.screen();
  std::string before = SettledCapture(pane);
  std::istringstream cursor(pane.format("#{cursor_x} #{cursor_y}"));
  int cursorColumn = -1, cursorRow = -1;
  cursor >> cursorColumn >> cursorRow;
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Error codes in ErFlag")) << pane.screen();
  std::vector<std::string> lines = Lines(pane.screen());
  int row = 0;
  while (row < static_cast<int>(lines.size()) && lines[static_cast<size_t>(row)].find("Error codes in ErFlag") == std::string::npos) ++row;
  int column = static_cast<int>(lines[static_cast<size_t>(row)].find("Error codes in ErFlag"));
  EXPECT_LT(std::abs(row - cursorRow), 25) << pane.screen();
  EXPECT_LT(std::abs(column - cursorColumn), 80) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Error codes in ErFlag", false)) << pane.screen();
  EXPECT_EQ(SettledCapture(pane), before);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TmuxPopUpAtSize, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// From 80 x 25 to 200 x 60 and back while vim runs: its screen is as vim
// run directly leaves it.
TEST_F(TmuxChildSize, AResizeWhileVimRunsLeavesItsScreenAsDirectly) {
  if (!Installed("vim")) FAIL() << "vim is not installed (./tx installs it)";
  const std::string vim = "vim -n -u NONE -i NONE -N +\"syntax on\" +\"set nu\" +/notes notes.txt";
  std::vector<std::string> captures;
  for (bool underDemohlp : {false, true}) {
    txtest::TmuxPane pane("child_size_tests", underDemohlp ? UnderDemohlp(vim, {80, 25}) : Direct(vim, {80, 25}));
    ASSERT_TRUE(pane.waitFor("line 3 of")) << pane.screen();
    SettledCapture(pane);
    pane.resize(200, 60);
    ASSERT_TRUE(pane.waitFor("line 55 of")) << pane.screen();
    SettledCapture(pane);
    pane.resize(80, 25);
    // vim has redrawn: 24 lines of the file above its command line.
    ASSERT_TRUE(pane.waitFor("line 25 of", false)) << pane.screen();
    captures.push_back(SettledCapture(pane));
  }
  EXPECT_EQ(captures[1], captures[0]);
}

// A resize while the pop-up is up: the pop-up stays on the terminal, and
// after Esc vim's screen is as vim run directly and resized leaves it.
TEST_F(TmuxChildSize, AResizeUnderThePopUpLeavesVimAsDirectly) {
  if (!Installed("vim")) FAIL() << "vim is not installed (./tx installs it)";
  const std::string vim = "vim -n -u NONE -i NONE -N +\"syntax on\" +\"set nu\" notes.txt";
  txtest::TmuxPane pane("child_size_tests", UnderDemohlp(vim, {120, 40}));
  ASSERT_TRUE(pane.waitFor("line 3 of")) << pane.screen();
  SettledCapture(pane);
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help  -  Contents")) << pane.screen();
  pane.resize(100, 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(pane.waitFor("Tarvix Help  -  Contents")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help  -  Contents", false)) << pane.screen();
  std::string under = SettledCapture(pane);
  txtest::TmuxPane direct("child_size_tests", Direct(vim, {120, 40}));
  ASSERT_TRUE(direct.waitFor("line 3 of")) << direct.screen();
  SettledCapture(direct);
  direct.resize(100, 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(under, SettledCapture(direct));
}

// Over a program of 200 x 60 TXSAVE saves the 80 x 25 window that holds
// the cursor: text written at row 40, column 150 stands in it.
TEST_F(TmuxChildSize, TxSaveSavesTheWindowThatHoldsTheCursor) {
  txtest::PaneProgram program = UnderDemohlp("printf \"\\033[40;150HWINDOW\"; sleep 30", {200, 60});
  program.commandLine = TX_BIN_DIR "/txsave --run 'printf \"\\033[40;150HWINDOW\"; sleep 30'";
  txtest::TmuxPane pane("child_size_tests", program);
  ASSERT_TRUE(pane.waitFor("WINDOW")) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pane.keys("C-F12");
  ASSERT_TRUE(pane.waitFor("Enter a name")) << pane.screen();
  pane.type("SHOT");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("Enter a name", false)) << pane.screen();
  std::ifstream in(folder_ / "SHOT.BLD", std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(image.size(), 4007u);
  // The cursor, behind the word at row 40, column 156, stands at the
  // window's centre: the window's top left is row 28, column 116, and the
  // word at its row 13, column 35 (all 1-based).
  std::string word;
  for (int column = 34; column < 40; ++column) word += image[7 + (12 * 80 + column) * 2];
  EXPECT_EQ(word, "WINDOW");
}

// Under TERM=xterm-256color, which has no status line: the hot key on the
// last row until the program's first output, which finds the pane as it
// would directly.
TEST_F(TmuxChildSize, TheHotKeyIsSaidOnTheLastRowUntilTheProgramWrites) {
  const std::string later = "sleep 1; echo started; sleep 30";
  txtest::TmuxPane pane("child_size_tests", UnderDemohlp(later, {120, 40}));
  ASSERT_TRUE(pane.waitFor("demohlp  Ctrl-LeftShift-F1")) << pane.screen();
  std::vector<std::string> lines = Lines(pane.screen());
  ASSERT_EQ(lines.size(), 40u) << pane.screen();
  EXPECT_EQ(lines.back(), "demohlp  Ctrl-LeftShift-F1: pop up the help (Esc closes it)");
  ASSERT_TRUE(pane.waitFor("started")) << pane.screen();
  std::string under = SettledCapture(pane);
  txtest::TmuxPane direct("child_size_tests", Direct(later, {120, 40}));
  ASSERT_TRUE(direct.waitFor("started")) << direct.screen();
  EXPECT_EQ(under, SettledCapture(direct));
}

// tmux's own entry has a status line (the pane's title): the hot key is
// said there and the pane is left to the program.
TEST_F(TmuxChildSize, TheHotKeyIsSaidOnTheStatusLineWhereTheTerminalHasOne) {
  txtest::PaneProgram program = UnderDemohlp("sleep 30", {120, 40});
  program.locale = "LANG=C.UTF-8 TERM=tmux-256color";
  txtest::TmuxPane pane("child_size_tests", program);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pane.format("#{pane_title}").find("demohlp") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pane.format("#{pane_title}"), "demohlp  Ctrl-LeftShift-F1: pop up the help (Esc closes it)\n");
  EXPECT_EQ(pane.screen().find("demohlp"), std::string::npos) << pane.screen();
}

}  // namespace
