// In a real terminal: the child's own bytes reach the terminal as they are,
// a resident viewer pops up over a shell, less, vim and top run as the
// foreground, and Esc gives back the pane exactly as it was, cell for cell
// and colour for colour (tmux capture-pane -e before and after, compared
// byte for byte); the child's state comes back with it (a pending wrap);
// mouse reports reach the child only while it asks for them.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/host/foreground/pane_captures.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;

using txtest::Installed;
using txtest::SettledCapture;

class TmuxForeground : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    folder_ = fs::temp_directory_path() / ("tx_foreground_tmux_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream text(folder_ / "notes.txt");
    for (int i = 1; i <= 60; ++i) text << "line " << i << " of the notes, see ERFLAG\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What a child that asked its terminal for `modes` (printf's text) reads,
  // in a pane of columns x rows, when the terminal sends `reports` and then
  // the key z: od -c's words, blanks squeezed.
  std::string ReadByTheChild(const std::string& modes, const std::string& reports, int columns, int rows) {
    std::string command = "printf \"" + modes +
                          "\"; stty raw -echo; echo READY; dd bs=1 count=1 2>/dev/null | od -An -c >seen.txt; "
                          "while ! grep -q z seen.txt; do dd bs=1 count=1 2>/dev/null | od -An -c >>seen.txt; done; "
                          "printf \"\\033[?1000l\\033[?1006l\"; echo DONE; sleep 30";
    txtest::PaneProgram program = Demohlp(command);
    program.columns = columns;
    program.rows = rows;
    txtest::TmuxPane pane("foreground_tests", program);
    if (!pane.waitFor("READY")) return "not ready: " + pane.screen();
    pane.type(reports);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane.type("z");
    if (!pane.waitFor("DONE")) return "not done: " + pane.screen();
    std::ifstream in(folder_ / "seen.txt");
    std::string seen, word;
    while (in >> word) seen += word + " ";
    return seen;
  }

  txtest::PaneProgram Demohlp(const std::string& command) const {
    return {.before = "cd '" + folder_.string() + "' && ",
            .locale = "LANG=C.UTF-8",
            .commandLine = std::string(TX_BIN_DIR "/demohlp --run '") + command + "'"};
  }
  fs::path folder_;
};

struct PopUpCase {
  const char* name;
  const char* command;  // what demohlp goes on into
  const char* shown;    // text on the child's screen once it waits
  const char* needs;    // the program that must be installed
};

void PrintTo(const PopUpCase& c, std::ostream* os) { *os << c.name; }

class TmuxPopUp : public TmuxForeground, public testing::WithParamInterface<PopUpCase> {};

TEST_P(TmuxPopUp, EscGivesThePaneBackCellForCell) {
  const PopUpCase& c = GetParam();
  if (!Installed(c.needs)) FAIL() << c.needs << " is not installed (./tx installs it)";
  txtest::TmuxPane pane("foreground_tests", Demohlp(c.command));
  ASSERT_TRUE(pane.waitFor(c.shown)) << pane.screen();
  std::string before = SettledCapture(pane);
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
  ASSERT_TRUE(pane.waitFor(c.shown)) << pane.screen();
  EXPECT_EQ(SettledCapture(pane), before);
}

// A shell whose prompt and output have colours of the 256 and RGB ones,
// renditions, line drawing characters shifted in and wide characters.
constexpr const char* kColourShell =
    "printf \"\\033[38;5;196mred\\033[0m \\033[1;3;4mbold\\033[0m \\033[48;2;10;200;30mrgb\\033[0m "
    "\\303\\251 \\346\\227\\245\\346\\234\\254 \\033)0\\016lqk\\017\\n\"; "
    "PS1=\"$(printf \"\\033[38;5;33mcolours\\033[0m$ \")\" sh -i";

// Renditions a terminal shows that the model's libvterm does not keep (dim,
// concealed, overline, the underline's colour) on a row the pop-up covers;
// the 5 of 58;5;N and the 2 of 58;2 are no blink nor dim.
constexpr const char* kRenditionsShell =
    "printf \"\\n\\n\\n\\n\\n\\n\\n\\n\\n\\033[2mdim\\033[0m \\033[8mconcealed\\033[0m "
    "\\033[53moverline\\033[0m \\033[4:3;58;5;196mcurly\\033[0m \\033[4;58;2;10;20;30mcoloured\\033[59m "
    "plain\\033[0m \\033[38;5;58;2;53mboth\\033[22m\\n\"; PS1=\"$ \" sh -i";

INSTANTIATE_TEST_SUITE_P(
    Programs, TmuxPopUp,
    testing::Values(PopUpCase{"Less", "less notes.txt", "line 24 of the notes", "less"},
                    PopUpCase{"Shell", "PS1=\"$ \" sh -i", "$", "sh"},
                    PopUpCase{"ShellInColours", kColourShell, "colours$", "sh"},
                    PopUpCase{"ShellInRenditions", kRenditionsShell, "both", "sh"},
                    PopUpCase{"Vim", "vim -u NONE -i NONE -N notes.txt", "line 24 of the notes", "vim"},
                    PopUpCase{"VimWithColours", "vim -u NONE -i NONE -N +\"syntax on\" +\"set nu hls\" +/notes notes.txt",
                              "line 24 of the notes", "vim"},
                    PopUpCase{"Top", "top -d 100", "PID", "top"}),
    [](const testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

// TXSAVE's hot key over top: it asks for a name over top's screen, saves
// the screen and gives top's pane back as it was.
TEST_F(TmuxForeground, TxSaveSavesTopsScreenAndGivesItBack) {
  if (!Installed("top")) FAIL() << "top is not installed (./tx installs it)";
  txtest::TmuxPane pane("foreground_tests", {.before = "cd '" + folder_.string() + "' && ",
                                             .locale = "LANG=C.UTF-8",
                                             .commandLine = TX_BIN_DIR "/txsave --run 'top -d 100'"});
  ASSERT_TRUE(pane.waitFor("PID")) << pane.screen();
  std::string before = SettledCapture(pane);
  pane.keys("C-F12");
  ASSERT_TRUE(pane.waitFor("Enter a name")) << pane.screen();
  pane.type("SHOT");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("Enter a name", false)) << pane.screen();
  EXPECT_EQ(SettledCapture(pane), before);
  EXPECT_EQ(fs::file_size(folder_ / "SHOT.BLD"), 4007u);
}

// The child's bytes themselves: 256 colours and RGB colours as the child
// wrote them, not the nearest of the PC's 16.
TEST_F(TmuxForeground, TheChildsColoursReachTheTerminalAsTheyAre) {
  txtest::TmuxPane pane("foreground_tests",
                        Demohlp("printf \"\\033[38;5;208morange\\033[48;2;1;2;3mdark\\033[0m\\n\"; sleep 30"));
  ASSERT_TRUE(pane.waitFor("orangedark")) << pane.screen();
  std::string capture = SettledCapture(pane);
  EXPECT_NE(capture.find("\033[38;5;208morange"), std::string::npos) << capture;
  EXPECT_NE(capture.find("\033[48;2;1;2;3mdark"), std::string::npos) << capture;
}

// Typed at the DOS prompt a few keys at a time, each part once the last is
// on the screen (the BIOS keyboard buffer holds 15), then Enter.
void TypeAtThePrompt(const txtest::TmuxPane& pane, const std::string& line) {
  for (size_t at = 0; at < line.size(); at += 4) {
    std::string typed = line.substr(0, at + 4);
    pane.type(line.substr(at, 4));
    while (typed.ends_with(' ')) typed.pop_back();  // the pane's lines end without blanks
    ASSERT_TRUE(pane.waitFor(typed)) << pane.screen();
  }
  pane.keys("Enter");
}

// At the DOS prompt no resident program waits on ticks, so the host sleeps
// until something comes; the child's output is something, in a terminal of
// the screen's size and in a larger one.
TEST_F(TmuxForeground, OutputThatComesLaterShowsWithoutAKey) {
  for (int columns : {80, 100}) {
    txtest::TmuxPane pane("foreground_tests",
                          {.before = "cd '" + folder_.string() + "' && ",
                           .locale = "LANG=C.UTF-8",
                           .commandLine = TX_BIN_DIR "/txdos"});
    pane.resize(columns, 25);
    ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
    ASSERT_NO_FATAL_FAILURE(TypeAtThePrompt(pane, "LINUX sleep 1 && echo la''te && sleep 20"));
    EXPECT_TRUE(pane.waitFor("late")) << columns << " columns:\n" << pane.screen();
  }
}

// A Linux program that sets the terminal's modes and ends: at the prompt
// after it, the terminal is in the host's modes again (the cursor shows,
// wrapping and absolute rows, the whole screen scrolls, no cursor keys or
// mouse reports in the program's modes).
TEST_F(TmuxForeground, TheHostsModesAreBackAtThePromptAfterALinuxProgram) {
  txtest::TmuxPane pane("foreground_tests", {.before = "cd '" + folder_.string() + "' && ",
                                             .locale = "LANG=C.UTF-8",
                                             .commandLine = TX_BIN_DIR "/txdos"});
  ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
  const std::string modes =
      "#{cursor_flag} #{insert_flag} #{keypad_cursor_flag} #{origin_flag} #{wrap_flag} #{mouse_standard_flag} "
      "#{mouse_all_flag} #{scroll_region_upper} #{scroll_region_lower} #{alternate_on}";
  std::string before = pane.format(modes);
  ASSERT_EQ(before.substr(0, 2), "1 ") << before;  // the prompt's cursor shows
  ASSERT_NO_FATAL_FAILURE(TypeAtThePrompt(pane, "LINUX printf '\\033[?25;7l\\033[?6;1;1003h\\033[4h\\033[3;9rend''ed'"));
  ASSERT_TRUE(pane.waitFor("ended")) << pane.screen();
  std::string screen = SettledCapture(pane);
  EXPECT_NE(screen.find("C:\\>", screen.find("ended")), std::string::npos) << screen;
  EXPECT_EQ(pane.format(modes), before) << pane.screen();
}

// LINUX at the prompt goes on below the prompt's lines, as a shell's command
// does: what came before it is still on the screen after it.
TEST_F(TmuxForeground, ALinuxCommandKeepsThePromptsEarlierLines) {
  txtest::TmuxPane pane("foreground_tests", {.before = "cd '" + folder_.string() + "' && ",
                                             .locale = "LANG=C.UTF-8",
                                             .commandLine = TX_BIN_DIR "/txdos"});
  ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
  ASSERT_NO_FATAL_FAILURE(TypeAtThePrompt(pane, "echo before"));
  ASSERT_TRUE(pane.waitFor("\nbefore\n")) << pane.screen();
  ASSERT_NO_FATAL_FAILURE(TypeAtThePrompt(pane, "LINUX echo from-linux"));
  ASSERT_TRUE(pane.waitFor("\nfrom-linux\n")) << pane.screen();
  ASSERT_NO_FATAL_FAILURE(TypeAtThePrompt(pane, "ver"));
  ASSERT_TRUE(pane.waitFor("Tarvix DOS prompt")) << pane.screen();
  const std::string shown = "C:\\>echo before\nbefore\n\nC:\\>LINUX echo from-linux\nfrom-linux\n\nC:\\>ver\n";
  EXPECT_EQ(pane.screen().substr(0, shown.size()), shown);
}

// The run ended by a signal while a Linux program shows, after it set
// modes of the terminal: the shell gets the terminal in its own modes.
TEST_F(TmuxForeground, ASignalWhileALinuxProgramShowsGivesTheTerminalBack) {
  txtest::TmuxPane pane("foreground_tests", Demohlp("printf \"\\033[?25l\\033[?7l\\033[4h\\033[3;9r\\163et\"; sleep 30"));
  ASSERT_TRUE(pane.waitFor("set")) << pane.screen();
  std::string host = pane.childPid("demohlp");
  ASSERT_FALSE(host.empty());
  ASSERT_EQ(kill(std::stoi(host), SIGHUP), 0);
  ASSERT_TRUE(pane.waitFor("EXIT=129")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag} #{insert_flag} #{wrap_flag} #{scroll_region_upper} "
                        "#{scroll_region_lower}"),
            "0 1 0 1 0 24\n");
}

// A line written to its last column leaves the cursor waiting to wrap; after
// a pop-up the next character must still go to the next line, not over the
// last column.
TEST_F(TmuxForeground, APendingWrapIsPutBackAfterThePopUp) {
  txtest::TmuxPane pane(
      "foreground_tests",
      Demohlp("stty raw -echo; printf \"%080d\" 0; dd bs=1 count=1 >/dev/null 2>&1; printf X; sleep 30"));
  ASSERT_TRUE(pane.waitFor(std::string(80, '0'))) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
  pane.type("a");
  ASSERT_TRUE(pane.waitFor("\nX")) << pane.screen();
  EXPECT_EQ(pane.screen().substr(0, 82), std::string(80, '0') + "\nX");
}

// Voluntary context switches of a process: each time it went to sleep.
long Sleeps(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// A resident program over a Linux program that waits: nothing wakes the
// host until a key comes; the key then reaches the child, and the hot key
// still pops up.
TEST_F(TmuxForeground, AnIdleLinuxProgramUnderAResidentOneWakesNobody) {
  txtest::TmuxPane pane("foreground_tests", Demohlp("echo ready; cat"));
  ASSERT_TRUE(pane.waitFor("ready")) << pane.screen();
  std::string host = pane.childPid("demohlp");
  ASSERT_FALSE(host.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long before = Sleeps(host);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  long wokenUp = Sleeps(host) - before;
  RecordProperty("wakeUpsIn2Seconds", static_cast<int>(wokenUp));
  EXPECT_LE(wokenUp, 2) << "woken while nothing was due";
  pane.type("typed");
  ASSERT_TRUE(pane.waitFor("ready\ntyped")) << pane.screen();
  pane.keys("C-S-F1");
  EXPECT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("Escape");
  EXPECT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
}

// Ctrl-Z in the Linux program stops it and the run with it, back to the
// shell that started the run, as the program run directly stops; fg
// continues both, with the child's screen as it was, and its end is the run's.
TEST_F(TmuxForeground, CtrlZStopsTheProgramAndTheRunToTheirShell) {
  txtest::TmuxPane pane("foreground_tests", {.before = "cd '" + folder_.string() + "' && ",
                                             .locale = "LANG=C.UTF-8 PS1=shell:",
                                             .commandLine = "bash --norc --noprofile -i"});
  ASSERT_TRUE(pane.waitFor("shell:")) << pane.screen();
  pane.type(TX_BIN_DIR "/demohlp --run cat\r");
  for (int i = 0; i < 100 && pane.format("#{alternate_on}") != "1\n"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.type("before");
  ASSERT_TRUE(pane.waitFor("before")) << pane.screen();
  pane.keys("C-z");
  ASSERT_TRUE(pane.waitFor("Stopped")) << pane.screen();
  pane.type("fg\r");
  ASSERT_TRUE(pane.waitFor("Stopped", false)) << pane.screen();
  ASSERT_TRUE(pane.waitFor("before")) << pane.screen();
  pane.type("after\r");  // behind the ^Z the terminal echoed, and cat's copy
  ASSERT_TRUE(pane.waitFor("before^Zafter\nafter")) << pane.screen();
  pane.keys("C-d");
  pane.type("echo status=$?\r");
  EXPECT_TRUE(pane.waitFor("status=0")) << pane.screen();
}

// Under a Linux program Ctrl-C is its key: it interrupts what the program's
// shell runs, and the run goes on; a terminal too small does not offer it.
TEST_F(TmuxForeground, CtrlCReachesTheLinuxProgram) {
  txtest::TmuxPane pane("foreground_tests", Demohlp("PS1=ready: sh"));
  ASSERT_TRUE(pane.waitFor("ready:")) << pane.screen();
  // A few keys at a time: the BIOS keeps only 15 keys that wait.
  pane.type("sleep 99");
  ASSERT_TRUE(pane.waitFor("ready:sleep 99")) << pane.screen();
  pane.keys("Enter");
  // Ctrl-C once sleep runs: keys arrive at once, and one before it would
  // reach the shell, not sleep.
  for (int i = 0; i < 100 && std::system("pgrep -x -f 'sleep 99' >/dev/null") != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitFor("\nready:")) << pane.screen();
  pane.type("echo ok\r");
  ASSERT_TRUE(pane.waitFor("\nok\n")) << pane.screen();
  pane.resize(60, 20);  // the message of a terminal too small does not offer Ctrl-C here
  ASSERT_TRUE(pane.waitFor("Enlarge it to go on.")) << pane.screen();
  EXPECT_EQ(pane.screen().find("Ctrl-C"), std::string::npos) << pane.screen();
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitFor("\nok\n")) << pane.screen();
  pane.type("exit 4\r");
  ASSERT_TRUE(pane.waitFor("EXIT=4")) << pane.screen();
}

// Ctrl-C while the help pops up over a Linux program is still the
// program's: it interrupts what the program's shell runs.
TEST_F(TmuxForeground, CtrlCDuringAPopUpReachesTheLinuxProgram) {
  txtest::TmuxPane pane("foreground_tests", Demohlp("PS1=ready: sh"));
  ASSERT_TRUE(pane.waitFor("ready:")) << pane.screen();
  pane.type("sleep 9876");
  ASSERT_TRUE(pane.waitFor("ready:sleep 9876")) << pane.screen();
  pane.keys("Enter");
  for (int i = 0; i < 100 && std::system("pgrep -f '^sleep 9876$' >/dev/null") != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  pane.keys("C-S-F1");
  ASSERT_TRUE(pane.waitFor("Tarvix Help")) << pane.screen();
  pane.keys("C-c");
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Tarvix Help", false)) << pane.screen();
  ASSERT_TRUE(pane.waitFor("\nready:")) << pane.screen();
  pane.type("exit 4\r");
  ASSERT_TRUE(pane.waitFor("EXIT=4")) << pane.screen();
}

struct MouseCase {
  const char* name;
  const char* modes;     // what the child asks of its terminal
  const char* received;  // what it reads after the click (od -c, blanks squeezed)
  const char* sent = "\033[<0;10;5M\033[<0;10;5m";  // what the terminal reports: a click
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class TmuxMouse : public TmuxForeground, public testing::WithParamInterface<MouseCase> {};

// A click at row 5, column 10 (as the terminal reports it), then the key z:
// the child gets the click in the mode and encoding it asked for, with the
// modifiers held, the wheel as it turned, and nothing of it when it asked
// for none. Modes asked for in one sequence count each (ncurses asks so).
TEST_P(TmuxMouse, ReportsReachTheChildOnlyAsItAsked) {
  const MouseCase& c = GetParam();
  EXPECT_EQ(ReadByTheChild(c.modes, c.sent, 80, 25), c.received);
}

// In a larger terminal the child has the whole terminal, at its size: a
// click reaches it on the cell under the pointer, as the terminal reported it.
TEST_F(TmuxForeground, InALargerTerminalAClickReachesTheChildOnTheCellUnderIt) {
  EXPECT_EQ(ReadByTheChild("\\033[?1000h\\033[?1006h", "\033[<0;20;7M\033[<0;20;7m", 100, 30),
            "033 [ < 0 ; 2 0 ; 7 M 033 [ < 0 ; 2 0 ; 7 m z ");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TmuxMouse,
    testing::Values(MouseCase{"NoneAsked", "", "z "},
                    MouseCase{"SgrEncoding", "\\033[?1000h\\033[?1006h",
                              "033 [ < 0 ; 1 0 ; 5 M 033 [ < 0 ; 1 0 ; 5 m z "},
                    MouseCase{"OldEncoding", "\\033[?1000h", "033 [ M * % 033 [ M # * % z "},
                    MouseCase{"SgrAskedFirstInOneSequence", "\\033[?1006;1000h",
                              "033 [ < 0 ; 1 0 ; 5 M 033 [ < 0 ; 1 0 ; 5 m z "},
                    MouseCase{"SgrAskedSecondInOneSequence", "\\033[?1000;1006h",
                              "033 [ < 0 ; 1 0 ; 5 M 033 [ < 0 ; 1 0 ; 5 m z "},
                    MouseCase{"CtrlShiftClick", "\\033[?1000;1006h",
                              "033 [ < 2 0 ; 1 0 ; 5 M 033 [ < 2 0 ; 1 0 ; 5 m z ",
                              "\033[<20;10;5M\033[<20;10;5m"},
                    MouseCase{"AltClickOldEncoding", "\\033[?1000h", "033 [ M ( * % 033 [ M + * % z ",
                              "\033[<8;10;5M\033[<8;10;5m"},
                    MouseCase{"WheelDown", "\\033[?1006;1000h", "033 [ < 6 5 ; 1 0 ; 5 M z ", "\033[<65;10;5M"}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// Programs that ask for the mouse as ncurses does (several modes in one
// sequence) act on a click under --run as they do run directly: nano -m
// puts its cursor where the click was, htop quits on a click on its F10.
struct ClickCase {
  const char* name;
  const char* command;
  const char* shown;  // once it waits
  const char* click;  // the terminal's report of a press and a release
  const char* after;  // typed after the click
  const char* sign;   // on the pane once the program has acted on it
  const char* quit;   // tmux's keys that then end it, unless it has ended
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class TmuxClick : public TmuxForeground, public testing::WithParamInterface<ClickCase> {
 protected:
  // Whether the program acted on the click, run by the pane's program.
  bool ActedOn(const txtest::PaneProgram& program) const {
    const ClickCase& c = GetParam();
    txtest::TmuxPane pane("foreground_tests", program);
    EXPECT_TRUE(pane.waitFor(c.shown)) << pane.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane.type(c.click);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (*c.after) pane.type(c.after);
    bool acted = pane.waitFor(c.sign);
    EXPECT_TRUE(acted) << pane.screen();
    if (*c.quit) pane.keys(c.quit);
    EXPECT_TRUE(pane.waitFor("EXIT=")) << pane.screen();  // its files are left as they will stay
    return acted;
  }
};

TEST_P(TmuxClick, ActsAsRunDirectly) {
  const ClickCase& c = GetParam();
  if (!Installed(c.name)) FAIL() << c.name << " is not installed (./tx installs it)";
  txtest::PaneProgram direct = Demohlp(c.command);
  direct.commandLine = c.command;
  ASSERT_TRUE(ActedOn(direct));
  EXPECT_TRUE(ActedOn(Demohlp(c.command)));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, TmuxClick,
    testing::Values(ClickCase{"nano", "nano --ignorercfiles -m notes.txt", "line 1 of",
                              "\033[<0;10;5M\033[<0;10;5m", "X", "\nline 4 ofX the notes", "C-x n"},
                    ClickCase{"htop", "htop -d 100", "F10", "\033[<0;76;25M\033[<0;76;25m", "", "EXIT=0", ""}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

}  // namespace
