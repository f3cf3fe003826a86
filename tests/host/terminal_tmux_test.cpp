// The terminal host end to end: the probe program runs in a tmux pane of
// 80 x 25 with TERM=xterm-256color and the C locale; keys and mouse reports
// are sent to the pane and the pane's contents read back. Skipped where tmux
// is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/paint/cell_look.hpp"
#include "host/paint/terminal_capabilities.hpp"
#include "terminal_check.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

class TmuxPane : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    pane_.emplace("host_tests", txtest::PaneProgram{.commandLine = HOSTPROBE_PATH " /T"});
    ASSERT_TRUE(pane_->waitFor("TAIL:[ /T]")) << pane_->screen();
  }
  // An xterm mouse report in SGR form, as the terminal would send it.
  void sendMouse(const std::string& report) { pane_->type("\033[<" + report); }
  // The probe program: the child of the pane's shell.
  pid_t probePid() {
    std::string child = pane_->childPid("hostprobe");
    return child.empty() ? 0 : static_cast<pid_t>(std::stol(child));
  }

  std::optional<txtest::TmuxPane> pane_;
};

TEST_F(TmuxPane, ShowsTheScreenTakesKeysAndMouseAndGivesTheTerminalBack) {
  std::string screen = pane_->screen();
  EXPECT_NE(screen.find(" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#$%&'()*+,-./0123456789:;<=>?"), std::string::npos);
  EXPECT_NE(screen.find("xyz{|}~⌂"), std::string::npos);
  EXPECT_NE(screen.find("╚╔╩╦╠═╬"), std::string::npos);
  EXPECT_EQ(pane_->format("#{alternate_on} #{mouse_sgr_flag} #{mouse_all_flag}"), "1 1 1\n");

  pane_->keys("C-S-F1");
  EXPECT_TRUE(pane_->waitFor("KEY 5E00")) << pane_->screen();
  pane_->keys("BTab");
  EXPECT_TRUE(pane_->waitFor("KEY 0F00")) << pane_->screen();
  pane_->keys("C-PgUp");
  EXPECT_TRUE(pane_->waitFor("KEY 84E0")) << pane_->screen();
  pane_->keys("a Q M-x");
  EXPECT_TRUE(pane_->waitFor("KEY 2D00")) << pane_->screen();
  EXPECT_TRUE(pane_->waitFor("TYPED:aQ")) << pane_->screen();

  sendMouse("35;31;11M");  // a move with no button held
  EXPECT_TRUE(pane_->waitFor("MOUSE 10,30 B0")) << pane_->screen();
  sendMouse("0;10;5M");
  EXPECT_TRUE(pane_->waitFor("MOUSE 04,09 B1")) << pane_->screen();
  sendMouse("32;21;8M");
  EXPECT_TRUE(pane_->waitFor("MOUSE 07,20 B1")) << pane_->screen();
  sendMouse("0;21;8m");
  EXPECT_TRUE(pane_->waitFor("MOUSE 07,20 B0")) << pane_->screen();

  pane_->resize(60, 20);
  EXPECT_TRUE(pane_->waitFor("Tarvix needs a terminal of at least 80 x 24 (now 60 x 20)")) << pane_->screen();
  pane_->resize(80, 25);
  EXPECT_TRUE(pane_->waitFor("TYPED:aQ")) << pane_->screen();

  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  EXPECT_EQ(pane_->format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1\n");
  EXPECT_NE(pane_->screen().find("HOSTPROBE\nEXIT=0"), std::string::npos) << pane_->screen();
}

// The pane's line `row` (0-based), its trailing blanks left out.
std::string paneLine(const txtest::TmuxPane& pane, int row) {
  std::istringstream lines(pane.screen());
  std::string line;
  for (int r = 0; r <= row; ++r)
    if (!std::getline(lines, line)) return {};
  return line;
}

// Waits up to ten seconds for the pane's line `row` to begin with the text.
bool waitForLine(const txtest::TmuxPane& pane, int row, const std::string& text) {
  for (int i = 0; i < 500; ++i) {
    if (paneLine(pane, row).starts_with(text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// On a larger terminal the screen stands centred, and a click lands on the
// PC cell drawn under it; after a resize, where the screen stands then.
TEST_F(TmuxPane, ClicksLandOnThePcCellUnderThemWhereverTheScreenStands) {
  struct Case {
    int columns, rows;
    int top, left;  // where the PC screen stands
  };
  for (const Case& c : {Case{120, 35, 5, 20}, Case{101, 30, 2, 10}, Case{80, 25, 0, 0}}) {
    pane_->resize(c.columns, c.rows);
    ASSERT_TRUE(waitForLine(*pane_, c.top, std::string(static_cast<size_t>(c.left), ' ') + "TAIL:[ /T]"))
        << c.columns << " x " << c.rows << "\n" << pane_->screen();
    // A press on the PC cell at row 4, column 9 (0-based), then its release
    // two cells to the right of the screen's right edge.
    sendMouse("0;" + std::to_string(c.left + 10) + ";" + std::to_string(c.top + 5) + "M");
    EXPECT_TRUE(pane_->waitFor("MOUSE 04,09 B1")) << c.columns << " x " << c.rows << "\n" << pane_->screen();
    sendMouse("0;" + std::to_string(c.left + 83) + ";" + std::to_string(c.top + 8) + "m");
    EXPECT_TRUE(pane_->waitFor("MOUSE 07,79 B0")) << c.columns << " x " << c.rows << "\n" << pane_->screen();
  }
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
  ASSERT_TRUE(pane_->waitFor(GetParam().exitLine)) << pane_->screen();
  EXPECT_EQ(pane_->format("#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag}"), "0 0 1 0\n");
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

// The pane's cells as the reference terminal holds them: tmux writes each line
// with the SGR sequences of its cells (capture-pane -e).
txbench::ReferenceTerminal paneCells(const txtest::TmuxPane& pane, int rows, int columns) {
  std::istringstream lines(pane.tmux("capture-pane -p -e -N -t pane"));
  txbench::ReferenceTerminal model(rows, columns);
  std::string line;
  for (int r = 0; r < rows && std::getline(lines, line); ++r)
    model.feed("\033[" + std::to_string(r + 1) + ";1H" + line);
  return model;
}

// The probe's screen from a headless run with the same tail.
pc::TextScreen headlessProbeScreen() {
  std::filesystem::path dump =
      std::filesystem::temp_directory_path() / ("host_tests_probe_" + std::to_string(getpid()) + ".dump");
  std::string command = HOSTPROBE_PATH " --keys '' --dump " + dump.string() + " /T >/dev/null 2>&1";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command;
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(dump);
  return hosttest::screenFromDump(text.str());
}

// Each terminal type the host supports, inside tmux: $TERM as the pane's
// environment gives it, tmux making what it can of the sequences.
class TmuxPaneOfType : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    pane_.emplace("host_tests_type",
                  txtest::PaneProgram{.locale = std::string("LANG=C LC_ALL= TERM=") + GetParam(),
                                      .commandLine = HOSTPROBE_PATH " /T"});
    ASSERT_TRUE(pane_->waitFor("MOUSE 12,40 B0")) << pane_->screen();
    std::optional<host::TerminalCapabilities> caps = host::capabilitiesOfType(GetParam());
    ASSERT_TRUE(caps);
    caps_ = *caps;
  }
  host::CellLooks looks() const {
    return host::CellLooks(host::depthFor(caps_.hasColours(), caps_.colours, caps_.pairs), false,
                              caps_.noColourVideo);
  }

  std::optional<txtest::TmuxPane> pane_;
  host::TerminalCapabilities caps_;
};

// Every cell in the real terminal as the dump of a headless run has it, in
// the colours the mapping gives: drawn at the start, centred on a larger
// terminal (the rest blank), and drawn whole again at the first size.
TEST_P(TmuxPaneOfType, EveryCellShowsAsTheHeadlessScreenHasIt) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pc::TextScreen expected = headlessProbeScreen();
  EXPECT_EQ(hosttest::differences(paneCells(*pane_, 25, 80), expected, looks(), false), "");
  EXPECT_EQ(pane_->format("#{cursor_y},#{cursor_x} #{cursor_flag}"),
            std::to_string(expected.cursorRow) + "," + std::to_string(expected.cursorColumn) + " 1\n");

  pane_->resize(100, 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  txbench::ReferenceTerminal larger = paneCells(*pane_, 30, 100);
  const host::ScreenPlace centred{2, 10, 0, 25};
  EXPECT_EQ(hosttest::differences(larger, expected, looks(), centred, false), "");
  EXPECT_EQ(pane_->format("#{cursor_y},#{cursor_x} #{cursor_flag}"),
            std::to_string(2 + expected.cursorRow) + "," + std::to_string(10 + expected.cursorColumn) + " 1\n");
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 100; ++c) {
      if (r >= 2 && r < 27 && c >= 10 && c < 90) continue;
      ASSERT_EQ(larger.cell(r, c).character, U' ') << r << "," << c;
    }
  }

  pane_->resize(80, 25);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(hosttest::differences(paneCells(*pane_, 25, 80), expected, looks(), false), "");
}

INSTANTIATE_TEST_SUITE_P(Types, TmuxPaneOfType,
                         testing::Values("xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100",
                                         "vt220", "ansi"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Terminals without an alternate screen: at the end the host clears what it
// drew, and the program's output and the shell go on from the top; no
// string of the entry shows its padding ("$<5>", vt100's) as text.
class TmuxPaneWithoutAlternateScreen : public TmuxPaneOfType {};

TEST_P(TmuxPaneWithoutAlternateScreen, LeavesNoPictureBehind) {
  EXPECT_EQ(pane_->screen().find("$<"), std::string::npos) << pane_->screen();
  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  std::string screen = pane_->screen();
  EXPECT_TRUE(screen.starts_with("HOSTPROBE\nEXIT=0\n")) << screen;
  EXPECT_EQ(screen.find_first_not_of("\n", std::string("HOSTPROBE\nEXIT=0\n").size()), std::string::npos) << screen;
  EXPECT_EQ(pane_->format("#{cursor_y} #{cursor_flag}"), "2 1\n");
}

INSTANTIATE_TEST_SUITE_P(Types, TmuxPaneWithoutAlternateScreen, testing::Values("linux", "vt100", "vt220", "ansi"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// tmux sends keys as xterm does, which is what the entries of these types
// say they send.
class TmuxPaneKeys : public TmuxPaneOfType {};

// The keys as the type's terminfo entry has them, and mouse reports in the
// form the host asked for: SGR where XM asks for it, X10 elsewhere.
TEST_P(TmuxPaneKeys, TakesTheKeysAndMouseReportsOfTheType) {
  pane_->keys("C-S-F1");
  EXPECT_TRUE(pane_->waitFor("KEY 5E00")) << pane_->screen();
  pane_->keys("BTab");
  EXPECT_TRUE(pane_->waitFor("KEY 0F00")) << pane_->screen();
  pane_->keys("Up");
  EXPECT_TRUE(pane_->waitFor("KEY 48E0")) << pane_->screen();
  pane_->keys("M-x");
  EXPECT_TRUE(pane_->waitFor("KEY 2D00")) << pane_->screen();
  bool sgr = std::string(GetParam()) == "xterm-256color";
  // A press of the left button at row 4, column 9 (0-based), then its release.
  pane_->type(sgr ? "\033[<0;10;5M" : "\033[M *%");
  EXPECT_TRUE(pane_->waitFor("MOUSE 04,09 B1")) << pane_->screen();
  pane_->type(sgr ? "\033[<0;10;5m" : "\033[M#*%");
  EXPECT_TRUE(pane_->waitFor("MOUSE 04,09 B0")) << pane_->screen();
}

INSTANTIATE_TEST_SUITE_P(Types, TmuxPaneKeys, testing::Values("xterm-256color", "tmux-256color"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Ctrl-Z in a shell with job control: the terminal is given back while the
// program is stopped, and `fg` takes it again and draws the screen whole.
TEST(TmuxPaneJobControl, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  txtest::TmuxPane pane("host_tests_jobs", txtest::PaneProgram{.commandLine = "PS1='PROMPT> ' bash --norc -i"});
  ASSERT_TRUE(pane.waitFor("PROMPT>")) << pane.screen();
  pane.type(HOSTPROBE_PATH " /T");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("MOUSE 12,40 B0")) << pane.screen();
  pane.keys("C-z");
  ASSERT_TRUE(pane.waitFor("Stopped")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1\n");
  pane.type("fg");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("TAIL:[ /T]")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{mouse_any_flag}"), "1 1\n");
  pane.keys("b");
  EXPECT_TRUE(pane.waitFor("TYPED:b")) << pane.screen();
  EXPECT_NE(pane.screen().find("MOUSE 12,40 B0"), std::string::npos) << pane.screen();
  pane.keys("Escape");
  EXPECT_TRUE(pane.waitFor("HOSTPROBE")) << pane.screen();
}

// Voluntary context switches of a process: each time it went to sleep.
long sleeps(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// The BIOS tick count the probe shows after a key.
long shownTicks(const txtest::TmuxPane& pane) {
  std::string screen = pane.screen();
  size_t at = screen.find("TICKS ");
  return at == std::string::npos ? -1 : std::atol(screen.c_str() + at + 6);
}

// Waiting for a key with nothing due on the timer, the host sleeps until the
// key comes, and the BIOS clock has counted the ticks of the wait.
TEST_F(TmuxPane, AWaitingProgramIsNotWokenAndItsClockStaysRight) {
  pid_t pid = probePid();
  ASSERT_GT(pid, 0);
  pane_->keys("a");
  ASSERT_TRUE(pane_->waitFor("TYPED:a")) << pane_->screen();
  long before = shownTicks(*pane_);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long sleptBefore = sleeps(pid);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  long wokenUp = sleeps(pid) - sleptBefore;
  pane_->keys("b");
  ASSERT_TRUE(pane_->waitFor("TYPED:ab")) << pane_->screen();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long counted = shownTicks(*pane_) - before;
  RecordProperty("wakeUpsIn2Seconds", static_cast<int>(wokenUp));
  EXPECT_LE(wokenUp, 1) << "woken while nothing was due";
  EXPECT_NEAR(static_cast<double>(counted), seconds * 18.2065, 3.0) << "over " << seconds << " s";
}

// A program that waits on ticks (a hooked INT 1Ch), or one whose print job
// is in progress, gets its ticks while it waits for a key.
TEST(TmuxPaneTicksDue, KeepTheTicksComing) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  std::filesystem::path printed =
      std::filesystem::temp_directory_path() / ("host_tests_printed_" + std::to_string(getpid()) + ".txt");
  for (std::string tail : {"/H", "/P"}) {
    std::string options = tail == "/P" ? " --prn " + printed.string() : "";
    txtest::TmuxPane pane("host_tests_ticks", txtest::PaneProgram{.commandLine = HOSTPROBE_PATH + options + " " + tail});
    ASSERT_TRUE(pane.waitFor("TAIL:[ " + tail + "]")) << pane.screen();
    std::string child = pane.childPid("hostprobe");
    ASSERT_FALSE(child.empty());
    pid_t pid = static_cast<pid_t>(std::stol(child));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long before = sleeps(pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long wokenUp = sleeps(pid) - before;
    RecordProperty("wakeUpsInASecond" + tail.substr(1), static_cast<int>(wokenUp));
    EXPECT_GE(wokenUp, 12) << tail;
  }
  std::filesystem::remove(printed);
}

// A terminal type that cannot place the cursor, or none at all, is refused in
// words that say what to set, before anything is drawn.
TEST(TmuxPaneDumbTerminal, IsRefusedWithALineNamingTheType) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  struct Case {
    std::string environment;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"TERM=dumb ", "the terminal type dumb cannot place the cursor"},
      {"env -u TERM ", "TERM is not set; set it to"},
  };
  for (const Case& c : cases) {
    txtest::TmuxPane pane("host_tests_dumb", txtest::PaneProgram{.commandLine = c.environment + HOSTPROBE_PATH});
    ASSERT_TRUE(pane.waitFor("EXIT=1")) << pane.screen();
    EXPECT_NE(pane.screen().find(c.says), std::string::npos) << c.environment << "\n" << pane.screen();
  }
}

// Mouse reports are asked for only while a program shows the mouse cursor:
// at the prompt text can be selected; in the mouse viewer clicks count.
TEST(TmuxPaneMouseReporting, IsOnOnlyWhileAProgramUsesTheMouse) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  txtest::TmuxPane pane("host_tests_mouse", txtest::PaneProgram{.commandLine = TX_TXDOS_PATH});
  ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
  EXPECT_EQ(pane.format("#{mouse_any_flag}"), "0\n");
  pane.type("txlib");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("Contents")) << pane.screen();
  EXPECT_EQ(pane.format("#{mouse_any_flag}"), "1\n");
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Contents", false)) << pane.screen();
  for (int i = 0; i < 20 && pane.format("#{mouse_any_flag}") != "0\n"; ++i) usleep(100000);
  EXPECT_EQ(pane.format("#{mouse_any_flag}"), "0\n");
}

// A paste longer than the BIOS keyboard buffer (15 keys) arrives whole: the
// host types it as the buffer drains.
TEST(TmuxPanePaste, LosesNothingOfALongPaste) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  txtest::TmuxPane pane("host_tests_paste", txtest::PaneProgram{.commandLine = TX_TXDOS_PATH});
  ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
  const std::string text = "ECHO the quick brown fox jumps over the lazy dog 0123456789";
  pane.tmux("set-buffer '" + text + "'");
  pane.tmux("paste-buffer -p");
  ASSERT_TRUE(pane.waitFor(text)) << pane.screen();
  pane.keys("Enter");
  EXPECT_TRUE(pane.waitFor("\nthe quick brown fox jumps over the lazy dog 0123456789")) << pane.screen();
}

}  // namespace
