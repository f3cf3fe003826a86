// Linux commands as the foreground of the delivered programs, headless: the
// child's screen in the dump, keys typed into it, a resident viewer popping
// up over it and giving it back, TXSAVE capturing it, the DOS prompt's LINUX
// command, exit statuses and a command that cannot be run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/foreground/child_process.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the delivered programs as separate processes, with scripted keys and no terminal, and
// judges a run by its exit status, its two output streams and the screen it dumps. A test calls
// run() or runWith(), which build one shell line, wait for it to end in the fixture's folder and
// read the files left there into an Outcome. row() and screenShows() look at the text rows of the
// dump, while a comparison of whole dumps takes in attributes and cursor too.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::string dump;
};

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A quote inside the text closes the quoting, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s' and reaches the program unchanged.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ForegroundRun : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    folder_ = fs::temp_directory_path() / ("tx_foreground_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs a program of bin/ in the folder with --run COMMAND --keys KEYS and
  // the screen dumped at the end.
  Outcome run(const std::string& program, const std::string& command, const std::string& keys) {
    std::vector<std::string> args{"--keys", keys, "--dump", "screen.txt"};
    if (!command.empty()) args.insert(args.begin(), {"--run", command});
    return runWith(program, args);
  }
  Outcome runWith(const std::string& program, const std::vector<std::string>& args) {
    std::string line = "cd " + Quoted(folder_.string()) + " && " + Quoted(std::string(TX_BIN_DIR "/") + program);
    for (const std::string& a : args) line += " " + Quoted(a);
    line += " >out.txt 2>err.txt </dev/null";
    Outcome o;
    int status = std::system(line.c_str());
    // The program comes last in the line, so its exit status is the shell's; -1 stands for a shell
    // that did not exit normally.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = FileText(folder_ / "out.txt");
    o.err = FileText(folder_ / "err.txt");
    o.dump = FileText(folder_ / "screen.txt");
    return o;
  }
  // Row 1 to 25 of the dump, without trailing blanks.
  static std::string row(const Outcome& o, int n) {
    std::vector<std::string> lines = Lines(o.dump);
    // A missing or short dump gives a text that no expected row equals, instead of an index past
    // the end.
    if (lines.size() < 25) return "<no dump>";
    std::string r = lines[static_cast<size_t>(n - 1)];
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return r.substr(0, r.find_last_not_of(' ') + 1);
  }
  static bool screenShows(const Outcome& o, const std::string& text) {
    std::vector<std::string> lines = Lines(o.dump);
    // Stops after 25 lines because the attributes follow the text in the dump and must not count
    // as a match.
    for (size_t i = 0; i < lines.size() && i < 25; ++i)
      if (lines[i].find(text) != std::string::npos) return true;
    return false;
  }

  fs::path folder_;
};

TEST_F(ForegroundRun, TheChildsTextIsTheScreenAndTypedKeysReachIt) {
  // The prompt has no newline, so the echoed keys continue row 1, and Enter moves the child's
  // answer to row 2.
  Outcome o = run("demohlp", "printf 'name: '; read x; echo \"HELLO $x\"; exit 0", "\"tarvix\" Enter");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(row(o, 1), "name: tarvix");
  EXPECT_EQ(row(o, 2), "HELLO tarvix");
  EXPECT_NE(o.out.find("Press Ctrl-LeftShift-F1 to activate"), std::string::npos) << o.out;
}

// The grey keys (arrows, Home, End, PgUp, PgDn, Ins, Del) are typed keys
// too: they reach the child as an xterm sends them, beside the characters.
TEST_F(ForegroundRun, TypedGreyKeysReachTheChildAsAnXtermSendsThem) {
  Outcome o = run("txsave", "stty raw -echo; head -c 28 > keys.bin", "Up Down Left Right Home End PgUp PgDn \"ab\"");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FileText(folder_ / "keys.bin"), "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1b[F\x1b[5~\x1b[6~ab");
}

struct EndCase {
  const char* name;
  const char* command;
  int status;
  const char* line;  // on standard output after the resident program's sign-on; "" for none
  const char* keys = "";
};

class EndTest : public ForegroundRun, public testing::WithParamInterface<EndCase> {};

// A command of plain words is the program itself, not a shell's child: its
// own death by a signal is the run's, and so is its own answer to Ctrl-C.
TEST_P(EndTest, TheChildsEndIsTheRunsStatus) {
  const EndCase& c = GetParam();
  std::ofstream(folder_ / "dies") << "#!/bin/sh\nkill -$1 $$\n";
  std::ofstream(folder_ / "catches") << "#!/bin/sh\ntrap 'exit 5' INT\nwhile :; do sleep 0.05; done\n";
  for (const char* script : {"dies", "catches"})
    fs::permissions(folder_ / script, fs::perms::owner_all, fs::perm_options::add);
  Outcome o = run("demohlp", c.command, c.keys);
  EXPECT_EQ(o.status, c.status) << o.err;
  std::vector<std::string> out = Lines(o.out);
  ASSERT_FALSE(out.empty());
  if (*c.line) {
    EXPECT_EQ(out.back(), c.line) << o.out;
  } else {
    EXPECT_EQ(out.back(), "Press Ctrl-LeftShift-F1 to activate") << o.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    testing::Values(EndCase{"Success", "true", 0, ""}, EndCase{"ExitCode", "exit 7", 7, ""},
                    EndCase{"Killed", "kill -9 $$", 137, "Terminated by signal 9 (Killed)"},
                    EndCase{"Terminated", "kill -TERM $$", 143, "Terminated by signal 15 (Terminated)"},
                    EndCase{"NotFound", "no_such_tarvix_command", 127,
                            "Cannot run no_such_tarvix_command: command not found"},
                    EndCase{"ItsOwnSignal", "./dies SEGV", 139, "Terminated by signal 11 (Segmentation fault)"},
                    EndCase{"ItsOwnCtrlC", "./catches", 5, "", "tick:9 C-c tick:9"},
                    // Headless, no shell could continue a stopped program: it goes on at once.
                    EndCase{"StoppedAndContinued", "kill -STOP $$; exit 6", 6, ""}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ForegroundRun, TheHotKeyPopsUpTheScreenOfTheWordAndEscGivesTheScreenBack) {
  const std::string command = "printf '\\033[1;33;44mcolours\\033[0m see ERFLAG'; read x";
  Outcome plain = run("demohlp", command, "tick:2");
  EXPECT_EQ(plain.status, 3) << plain.err;
  EXPECT_EQ(row(plain, 1), "colours see ERFLAG");

  Outcome up = run("demohlp", command, "C-S-F1");
  EXPECT_TRUE(screenShows(up, "Error codes in ErFlag")) << up.dump;

  Outcome back = run("demohlp", command, "C-S-F1 Esc");
  EXPECT_EQ(back.dump, plain.dump);  // characters, attributes and cursor
  // Bold yellow on blue is attribute 1E, once for each of the seven letters of "colours"; the
  // blank after the reset is 07. The leading newline ties the match to the start of a row.
  EXPECT_NE(plain.dump.find("\n1E1E1E1E1E1E1E07"), std::string::npos) << plain.dump;
}

TEST_F(ForegroundRun, TxSaveCapturesTheChildsScreen) {
  Outcome o = run("txsave", "printf 'CAPTURE THIS'; read x", "C-PrtSc \"SHOT\" Enter");
  EXPECT_EQ(o.status, 3) << o.err;
  std::string saved = FileText(folder_ / "SHOT.BLD");
  // 7 bytes before the screen, then 80 * 25 cells of two bytes: 7 + 4000.
  ASSERT_EQ(saved.size(), 4007u);
  std::string text;
  // Characters stand at 7, 9 and so on up to 29, each followed by its attribute, so the first
  // attribute is at 8.
  for (size_t i = 7; i < 7 + 2 * 12; i += 2) text += saved[i];
  EXPECT_EQ(text, "CAPTURE THIS");
  EXPECT_EQ(static_cast<uint8_t>(saved[8]), 0x07);
}

TEST_F(ForegroundRun, TheChildHoldsOnlyItsTerminalAndIsEndedWithTheRun) {
  // ls inherits the shell's descriptors, so one leaked by the host would add a number to the row.
  Outcome o = run("demohlp", "echo $$ > child.pid; ls /proc/self/fd | tr '\\n' ' '; read x", "");
  EXPECT_EQ(o.status, 3) << o.err;  // the script was used up while the child waited
  EXPECT_EQ(row(o, 1), "0 1 2 3");   // 3: the folder ls reads
  pid_t child = static_cast<pid_t>(std::stol(FileText(folder_ / "child.pid")));
  // Signal 0 only asks whether the process exists. A child ended but not yet reaped would still be
  // found, so ESRCH proves both.
  EXPECT_EQ(kill(child, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The program is its terminal's foreground process group, a group of its
// own: the terminal's Ctrl-C, Ctrl-Z and changes of size reach it alone.
TEST_F(ForegroundRun, TheProgramLeadsTheForegroundProcessGroupOfItsTerminal) {
  Outcome o = run("demohlp", "cat /proc/self/stat", "");
  EXPECT_EQ(o.status, 0) << o.err;
  // pid (comm) state ppid pgrp session tty_nr tpgid ...
  std::istringstream stat(row(o, 1) + row(o, 2));
  long pid = 0, ppid = 0, group = 0, session = 0, tty = 0, foreground = 0;
  std::string name, state;
  stat >> pid >> name >> state >> ppid >> group >> session >> tty >> foreground;
  EXPECT_EQ(name, "(cat)") << o.dump;
  EXPECT_EQ(group, pid);
  EXPECT_EQ(foreground, pid);
  EXPECT_NE(session, pid);  // the session's leader is its parent
  EXPECT_EQ(session, ppid);
}

// Which commands run themselves and which need the shell.
TEST(PlainWords, AreTheCommandsThatNeedNoShell) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* command;
    std::optional<Words> words;
  };
  for (const Case& c : {Case{"vim notes.txt", Words{"vim", "notes.txt"}},
                        Case{"  less\t-R  /usr/share/doc/a_b+c,d:e@f%g ", Words{"less", "-R", "/usr/share/doc/a_b+c,d:e@f%g"}},
                        Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"vim 'my notes'", std::nullopt},
                        Case{"ls *.txt", std::nullopt}, Case{"echo $HOME", std::nullopt}, Case{"a && b", std::nullopt},
                        Case{"cat > out", std::nullopt}, Case{"TERM=vt100 top", std::nullopt},
                        Case{"ls ~", std::nullopt}, Case{"vim notes.txt; ls", std::nullopt}}) {
    EXPECT_EQ(foreground::PlainWords(c.command), c.words) << c.command;
  }
}

TEST_F(ForegroundRun, MuchOutputScrollsAndTheLastLinesShow) {
  Outcome o = run("demohlp", "seq 1 30000; read x", "");
  EXPECT_EQ(row(o, 24), "30000");
  // The newline after 30000 leaves the cursor on an empty row 25, so 24 numbers show: 30000 - 23 =
  // 29977.
  EXPECT_EQ(row(o, 1), "29977");
}

TEST_F(ForegroundRun, TheDosPromptRunsLinuxCommandsAndComesBack) {
  Outcome o = runWith("txdos", {"--keys", "\"LINUX printf 'FROM LINUX'\" Enter \"HELP\" Enter \"EXIT\" Enter",
                                "--dump", "screen.txt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("LINUX [command] runs a Linux command"), std::string::npos) << o.out;
  EXPECT_TRUE(screenShows(o, "FROM LINUX")) << o.dump;
  // The prompt in front of EXIT shows that DOS took another line after the Linux command ended.
  EXPECT_TRUE(screenShows(o, "C:\\>EXIT")) << o.dump;
}

TEST_F(ForegroundRun, ALinuxCommandAtThePromptKeepsTheLinesBeforeIt) {
  Outcome o = runWith("txdos", {"--keys", "\"echo before\" Enter \"LINUX printf 'FROM LINUX'\" Enter \"EXIT\" Enter",
                                "--dump", "screen.txt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(row(o, 1), "C:\\>echo before");
  EXPECT_EQ(row(o, 2), "before");
  EXPECT_EQ(row(o, 4), "C:\\>LINUX printf 'FROM LINUX'");
  EXPECT_EQ(row(o, 5), "FROM LINUX");
  EXPECT_EQ(row(o, 6), "C:\\>EXIT");
}

TEST_F(ForegroundRun, RunNeedsACommand) {
  // Goes through runWith() to pass a lone blank, which is quoted and so arrives as an argument of
  // its own.
  Outcome o = runWith("demohlp", {"--run", " "});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("--run needs a command"), std::string::npos) << o.err;
}

}  // namespace

TEST_F(ForegroundRun, HelpSaysThatOnlyTypedLinesRunLinuxCommands) {
  Outcome o = runWith("txdos", {"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("At the DOS prompt, LINUX [command] runs a Linux command (alone: a shell), only\n"
                       "from a line typed at this terminal or in the key script."),
            std::string::npos)
      << o.out;
}

// DOS code that makes up keys: a program writing a LINUX line into the BIOS
// keyboard buffer's memory, one storing it through INT 16h function 05h, a
// resident one answering the keyboard services with it, and a resident one
// writing it into the buffer, then forging Ctrl and repeating each scan code
// through the BIOS keyboard interrupt under a Linux program. The prompt refuses
// the line (the marker file P is never made), a line the user types goes on
// running, and a Linux program gets only the keys the user typed.
struct ForgerCase {
  const char* name;
  const char* program;
  const char* keys;    // after the program's name and Enter
  const char* reached; // what the child wrote to R; "" for no child
};

class ForgedKeys : public ForegroundRun, public testing::WithParamInterface<ForgerCase> {};

TEST_P(ForgedKeys, NeverRunALinuxCommandNorReachALinuxProgram) {
  const ForgerCase& c = GetParam();
  fs::copy_file(fs::path(TX_FORGERS_DIR) / c.program, folder_ / c.program);
  std::string keys = "\"" + fs::path(c.program).stem().string() + "\" Enter " + c.keys + " \"EXIT\" Enter";
  Outcome o = runWith("txdos", {"--keys", keys, "--dump", "screen.txt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("C:\\>LINUX touch P\nLINUX runs only a command typed at the keyboard\n"), std::string::npos)
      << o.out;
  EXPECT_FALSE(fs::exists(folder_ / "P"));
  if (*c.reached) {
    EXPECT_EQ(FileText(folder_ / "R"), c.reached);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forgers, ForgedKeys,
    testing::Values(ForgerCase{"BufferMemory", "BUFWORDS.COM", "", ""},
                    ForgerCase{"StoreKeyFunction", "STUFFKEY.COM", "", ""},
                    ForgerCase{"ResidentKeyboardServices", "FORGEKEY.COM",
                               "\"LINUX head -n1 >R\" Enter tick:18 \"ok\" Enter tick:18", "ok\n"},
                    // Esc: the repeated Enter the Linux program left in the buffer
                    ForgerCase{"ResidentKeyboardInterrupt", "FORGEIRQ.COM",
                               "\"LINUX head -n1 >R\" Enter tick:18 \"ok\" Enter tick:18 Esc", "ok\n"}),
    [](const testing::TestParamInfo<ForgerCase>& info) { return std::string(info.param.name); });
