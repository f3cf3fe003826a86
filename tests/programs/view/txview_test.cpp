// txview as a shell user runs it: the command line (file and screen), the
// menu paths between viewings, the list and search output, exit statuses,
// and the speed over a file of 32,767 screens.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/shell_command.hpp"

namespace {

struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Changes into the folder first, so that tests can name files relatively. Folder and program path
// stand in single quotes and may hold blanks; the arguments reach the shell as they are, so a test
// quotes its own, as in 'long name.help'. If cd fails, && keeps the viewer from starting.
Ran RunIn(const std::string& folder, const std::string& arguments) {
  txtest::ShellRun run = txtest::RunShell("cd '" + folder + "' && '" + std::string(TXVIEW_PATH) + "' " + arguments + " 2>&1");
  return {run.status, run.output};
}

// Three screens: CONTENTS links to the two others; the name index orders
// them ALPHA, BETA, CONTENTS.
txtest::HelpBook Book() {
  txtest::HelpBook book;
  book.screens.push_back({.name = "CONTENTS", .left = 10, .top = 4, .width = 40,
                          .text = {"Book contents", "", "  Alpha     Beta"}, .links = {{3, 3, 1}, {3, 13, 2}}});
  book.screens.push_back({.name = "ALPHA", .left = 12, .top = 6, .width = 40,
                          .text = {"The first letter", "Greek words are here"}});
  // The list test needs the indent: the listing has to show "The second letter" without the three
  // blanks. The word "beta" stands nowhere in this text, which lets the search test tell names
  // from text.
  book.screens.push_back({.name = "BETA", .left = 14, .top = 8, .width = 40,
                          .text = {"", "   The second letter", "more greek WORDS"}});
  book.links = {{2, "Alpha"}, {3, "Beta"}};
  return book;
}

class TxView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> help = txtest::HelpFileBytes(Book());
    folder_.write("BOOK.HLP", help);
    std::vector<uint8_t> program(600, 0x90);
    folder_.write("sub/bound.exe", txtest::BoundProgramBytes(program, Book()));
    folder_.write("NOTES.TXT", std::vector<uint8_t>(200, 'x'));
    std::vector<uint8_t> damaged(help.begin(), help.begin() + 40);
    folder_.write("BROKEN.HLP", damaged);
    txtest::HelpBook empty;
    folder_.write("EMPTY.HLP", txtest::HelpFileBytes(empty));
    // The content is that of BOOK.HLP, so the name alone is the reason for the refusal.
    folder_.write("long name.help", help);
  }
  Ran run(const std::string& arguments) { return RunIn(folder_.path().string(), arguments); }
  std::string folder() const { return folder_.path().string(); }

  txtest::HostFolder folder_;
};

// The characters of the screen in a dump (its attributes follow "--").
std::string ScreenText(const std::string& output) { return output.substr(0, output.find("\n--\n")); }

TEST_F(TxView, CommandLineOpensTheScreenAskedForOrSaysWhyNot) {
  struct Case {
    std::string arguments;
    int status;
    std::string shows;  // on the screen, or in the one line of output
  };
  const std::string dump = "--keys 'tick:2' --dump - ";
  const std::vector<Case> cases = {
      {dump + "BOOK.HLP", 3, "Book contents"},
      {dump + "BOOK.HLP 3", 3, "The second letter"},
      {dump + "BOOK.HLP alpha", 3, "The first letter"},
      {dump + "BOOK.HLP Beta /B", 3, "The second letter"},
      {dump + "book.hlp", 3, "Book contents"},
      {dump + "'" + folder() + "/BOOK.HLP' 2", 3, "The first letter"},
      {dump + "sub/bound.exe BETA", 3, "The second letter"},
      {"BOOK.HLP GAMMA", 1, "H:\\BOOK.HLP: no screen is named \"GAMMA\""},
      {"BOOK.HLP 4", 1, "H:\\BOOK.HLP: no screen 4 (the file has screens 1 to 3)"},
      {"BOOK.HLP 0", 1, "no screen 0"},
      {"NOTES.TXT", 2, "H:\\NOTES.TXT is not a help file (error -1)"},
      {"BROKEN.HLP", 2, "H:\\BROKEN.HLP is not a help file (error -1)"},
      {"EMPTY.HLP", 2, "H:\\EMPTY.HLP holds no screens (error -2)"},
      {"MISSING.HLP", 2, "txview: MISSING.HLP: no such file\n"},
      {"sub", 2, "txview: sub: is a folder, not a file\n"},
      {"nowhere/BOOK.HLP", 2, "txview: nowhere/BOOK.HLP: no such folder\n"},
      {dump + "'long name.help' beta", 3, "The second letter"},
      {"'long name.help' 4", 1, "H:\\LONGNA~1.HEL: no screen 4"},
      {"", 2, "Usage: txview"},
      {"--keys", 2, "txview: --keys needs a value"},
      {"--drive H=. BOOK.HLP", 2, "txview: --drive: H: is mounted already"},
  };
  for (const Case& c : cases) {
    Ran ran = run(c.arguments);
    EXPECT_EQ(ran.status, c.status) << c.arguments << "\n" << ran.output;
    EXPECT_NE(ran.output.find(c.shows), std::string::npos) << c.arguments << "\n" << ran.output;
    if (c.status != 3) {
      EXPECT_EQ(ran.output.find("\u2592"), std::string::npos) << "no window drawn: " << c.arguments;
    }
  }
}

// What Linux can tell about the file is said on standard error alone.
TEST_F(TxView, AMissingFileIsSaidOnStandardError) {
  txtest::ShellRun ran = txtest::RunShell("cd '" + folder_.path().string() + "' && '" + std::string(TXVIEW_PATH) +
                                          "' --keys 'tick:2' --dump - missing.hlp 2>/dev/null");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output, "");
}

// Without a terminal (no controlling one, every output taken) and without
// --keys, a program that only answers answers; one that waits for keys
// says in one line what it needs.
TEST_F(TxView, WithoutATerminalOrKeysItSaysWhatItNeeds) {
  auto detached = [&](const std::string& arguments) {
    txtest::ShellRun run = txtest::RunShell("cd '" + folder() + "' && { setsid -w '" + std::string(TXVIEW_PATH) +
                                            "' " + arguments + " </dev/null; echo status $?; } 2>&1 | cat");
    return run.output;
  };
  std::string waits = detached("BOOK.HLP");
  EXPECT_EQ(waits,
            "txview: no terminal to read keys from: run it in a terminal, or headless with --keys and --dump\n"
            "status 2\n");
  EXPECT_EQ(detached("BOOK.HLP nosuch"), "H:\\BOOK.HLP: no screen is named \"NOSUCH\"\nstatus 1\n");
}

TEST_F(TxView, ErrorsAreOneLine) {
  for (const char* file : {"NOTES.TXT", "EMPTY.HLP", "MISSING.HLP", "BROKEN.HLP"}) {
    Ran ran = run(file);
    EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << file << "\n" << ran.output;
  }
}

TEST_F(TxView, EscShowsTheMenuAndEveryEntryLeadsWhereItSays) {
  struct Case {
    std::string keys;
    int status;
    std::string shows;
  };
  const std::vector<Case> cases = {
      {"Esc", 3, "1) - Contents"},
      {"Esc", 3, "Esc or Q-Quit"},
      {"Esc q", 0, ""},
      {"Esc Esc", 0, ""},
      {"Esc 4", 0, ""},
      {"Esc Down Down Down Enter", 0, ""},
      {"Esc 1", 3, "Book contents"},
      {"Esc c", 3, "Book contents"},
      {"Esc 2", 3, "ALPHA               The first letter"},
      {"Esc 2", 3, "CONTENTS            Book contents"},
      {"Esc 2 Down Enter", 3, "The second letter"},
      {"Esc i \"co\" Enter", 3, "Book contents"},
      {"Esc i \"b\" Enter", 3, "The second letter"},
      {"Esc i \"bx\"", 3, "Find: B "},
      {"Esc 2 Esc", 3, "3) - Search"},
      {"Esc 3 \"greek\" Enter", 3, "2 screens"},
      {"Esc 3 \"greek\" Enter Down Enter", 3, "The second letter"},
      {"Esc 3 \"zebra\" Enter", 3, "No screen holds \"zebra\"."},
      {"Esc 3 \"zebra\" Enter Space", 3, "2) - Index"},
      {"Esc s Esc", 3, "1) - Contents"},
      {"Esc 2 Enter Esc q", 0, ""},
  };
  for (const Case& c : cases) {
    Ran ran = run("--keys '" + c.keys + "' --dump - BOOK.HLP");
    EXPECT_EQ(ran.status, c.status) << c.keys << "\n" << ran.output;
    EXPECT_NE(ScreenText(ran.output).find(c.shows), std::string::npos) << c.keys << "\n" << ran.output;
  }
}

// The attribute of the cell at row and column (from 1) in a dump.
int AttributeAt(const std::string& dump, int row, int column) {
  size_t at = dump.find("\n--\n") + 4;
  for (int r = 1; r < row; ++r) at = dump.find('\n', at) + 1;
  return std::stoi(dump.substr(at + static_cast<size_t>(column - 1) * 2, 2), nullptr, 16);
}

// The keys a reader expects on a screen: F1 or ? for the keys, / to search
// from the screen shown, n or F3 for the next screen holding the word.
TEST_F(TxView, ReadersKeysShowTheKeysAndSearchFromTheScreenShown) {
  struct Case {
    std::string keys;
    std::string shows;
  };
  const std::vector<Case> cases = {
      {"F1", "n or F3"},
      {"?", "F1 or ?"},
      {"F1 Space", "Book contents"},
      {"Tab Enter F1 Space", "The second letter"},
      {"/ \"letter\" Enter", "The first letter"},
      {"/ \"letter\" Enter n", "The second letter"},
      {"/ \"letter\" Enter n F3", "The first letter"},
      {"/ \"CONTENTS\" Enter", "Book contents"},
      {"Tab Enter / \"book\" Enter", "Book contents"},
      {"n \"greek\" Enter", "Greek words are here"},
      {"/ \"zebra\" Enter", "No screen holds \"zebra\"."},
      {"/ \"zebra\" Enter Space", "Book contents"},
      {"/ Esc", "Book contents"},
      {"/ \"beta\" Enter Esc", "1) - Contents"},
  };
  for (const Case& c : cases) {
    Ran ran = run("--keys '" + c.keys + "' --dump - BOOK.HLP");
    EXPECT_EQ(ran.status, 3) << c.keys << "\n" << ran.output;
    EXPECT_NE(ScreenText(ran.output).find(c.shows), std::string::npos) << c.keys << "\n" << ran.output;
  }
}

TEST_F(TxView, TheWordFoundIsMarkedOnTheScreenFound) {
  // BETA's window starts at row 8, column 14: its third line, "more greek
  // WORDS", is on row 11, its text from column 16.
  Ran found = run("--keys '/ \"words\" Enter n' --dump - BOOK.HLP");
  ASSERT_NE(ScreenText(found.output).find("more greek WORDS"), std::string::npos) << found.output;
  const int text = AttributeAt(found.output, 11, 16);
  const int marked = (text & 0x0F) << 4 | text >> 4;
  for (int column = 27; column <= 31; ++column) EXPECT_EQ(AttributeAt(found.output, 11, column), marked) << column;
  EXPECT_EQ(AttributeAt(found.output, 11, 26), text);
  EXPECT_EQ(AttributeAt(found.output, 11, 32), text);
  Ran followed = run("--keys '/ \"words\" Enter n PgUp' --dump - BOOK.HLP");
  EXPECT_NE(ScreenText(followed.output).find("Greek words"), std::string::npos);
}

// ? selects a link that begins with it, where one does, as any first letter.
TEST_F(TxView, AFirstLetterKeyOfTheReadersSelectsALinkThatBeginsWithIt) {
  txtest::HelpBook book;
  book.screens.push_back({.name = "ASK", .width = 40, .text = {"  ?Questions   Next"}, .links = {{1, 3, 1}, {1, 15, 2}}});
  book.screens.push_back({.name = "MORE", .width = 40, .text = {"Answers"}});
  book.links = {{2, "?Questions"}, {2, "Next"}};
  folder_.write("ASK.HLP", txtest::HelpFileBytes(book));
  EXPECT_EQ(ScreenText(run("--keys 'Tab ?' --dump - ASK.HLP").output).find("F1 or ?"), std::string::npos);
  EXPECT_NE(ScreenText(run("--keys 'Tab ? Enter' --dump - ASK.HLP").output).find("Answers"), std::string::npos);
  EXPECT_NE(ScreenText(run("--keys 'Tab n' --dump - ASK.HLP").output).find("Next"), std::string::npos);
  EXPECT_NE(ScreenText(run("--keys 'F1' --dump - ASK.HLP").output).find("F1 or ?"), std::string::npos);
}

TEST_F(TxView, QuittingGivesTheDosScreenBack) {
  // The dump shows the screen after the viewer has ended, so neither the window's shade nor the
  // menu may be left in it.
  Ran ran = run("--keys 'Esc q' --dump - BOOK.HLP");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ScreenText(ran.output).find("\u2592"), std::string::npos) << ran.output;
  EXPECT_EQ(ScreenText(ran.output).find("1) - Contents"), std::string::npos) << ran.output;
}

TEST_F(TxView, ListAndSearchPrintForTheShell) {
  Ran list = run("--list BOOK.HLP");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.output,
            "    1  CONTENTS         Book contents\n"
            "    2  ALPHA            The first letter\n"
            "    3  BETA             The second letter\n");
  EXPECT_EQ(run("--list sub/bound.exe").output, list.output);

  // The word is given in capitals while the screens hold "Greek" and "greek": case is ignored.
  // Each screen found gives one line, with the text that matched and not the screen's first line.
  Ran search = run("--search GREEK BOOK.HLP");
  EXPECT_EQ(search.status, 0);
  EXPECT_EQ(search.output,
            "    2  ALPHA            Greek words are here\n"
            "    3  BETA             more greek WORDS\n");
  Ran phrase = run("--search 'greek words' BOOK.HLP");
  EXPECT_EQ(phrase.output, search.output) << "a phrase, in any case";
  // Screen BETA is not in the result though its name matches, because names are not searched;
  // CONTENTS is found by its link text.
  Ran link = run("--search beta BOOK.HLP");
  EXPECT_EQ(link.output, "    1  CONTENTS         Alpha     Beta\n") << "link texts are text as shown";
  EXPECT_EQ(run("--search=letter BOOK.HLP").status, 0);

  // Nothing found is status 1, while a file or command line that cannot be used is 2, so a shell
  // script can tell them apart. The message shows the word in capitals.
  Ran none = run("--search zebra BOOK.HLP");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.output, "No screen holds \"ZEBRA\".\n");
  EXPECT_EQ(run("--search zebra NOTES.TXT").status, 2);
  EXPECT_EQ(run("--list MISSING.HLP").status, 2);
  EXPECT_EQ(run("--search").status, 2);
}

// What txview echoes of its command line, and the lines of a help file's
// screens, reach the shell with no control character that would move its
// cursor or command the terminal: those of a name or word given are spelled
// out as \xHH, and a screen's CR, LF and BS too; its other control
// characters show as the PC's glyphs, as on its screen.
TEST_F(TxView, ControlCharactersReachTheShellSpelledOut) {
  txtest::HelpBook hostile;
  hostile.screens.push_back({.name = "TRAP", .width = 40, .text = {"Safe\rOwned\b!\x10 item", "x\ny"}});
  folder_.write("HOSTILE.HLP", txtest::HelpFileBytes(hostile));
  struct Case {
    std::string arguments;
    int status;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"--search \"$(printf 'ab\\rcd')\" BOOK.HLP", 1, "No screen holds \"AB\\x0DCD\".\n"},
      {"--search \"$(printf 'x\\033]0;owned\\007')\" BOOK.HLP", 1, "No screen holds \"X\\x1B]0;OWNED\\x07\".\n"},
      {"BOOK.HLP \"$(printf 'a\\rb')\"", 1, "H:\\BOOK.HLP: no screen is named \"A\\x0DB\"\n"},
      {"\"$(printf 'x\\033]0;o\\007.hlp')\"", 2, "txview: x\\x1B]0;o\\x07.hlp: no such file\n"},
      {"\"$(printf 'no\\033]0;o\\007where')/BOOK.HLP\"", 2,
       "txview: no\\x1B]0;o\\x07where/BOOK.HLP: no such folder\n"},
      {"\"$(printf -- '--\\302\\2332J')\" BOOK.HLP", 2, "txview: unknown option --\\xC2\\x9B2J\nTry txview --help\n"},
      {"--list HOSTILE.HLP", 0, "    1  TRAP             Safe\\x0DOwned\\x08!\u25BA item\n"},
      {"--search y HOSTILE.HLP", 0, "    1  TRAP             x\\x0Ay\n"},
  };
  for (const Case& c : cases) {
    Ran ran = run(c.arguments);
    EXPECT_EQ(ran.status, c.status) << c.arguments;
    EXPECT_EQ(ran.output, c.output) << c.arguments;
  }
}

// 32,767 screens, each with a line of its own and a name; the name index is
// not in screen order.
TEST_F(TxView, ListsAndSearchesTheLargestFileFast) {
  constexpr int kScreens = 32767;
  txtest::HelpBook book;
  for (int n = 1; n <= kScreens; ++n) {
    book.screens.push_back({.name = "N" + std::to_string(static_cast<long>(n) * 7919 % kScreens), .width = 30,
                            .text = {"Screen " + std::to_string(n), "word" + std::to_string(n) + " here"}});
  }
  book.links.push_back({1, "x"});
  folder_.write("LARGEST.HLP", txtest::HelpFileBytes(book));

  auto start = std::chrono::steady_clock::now();
  Ran found = run("--search word32767 LARGEST.HLP");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.output, "32767  N0               word32767 here\n");
  EXPECT_LT(seconds, 2.0) << "open and search of 32,767 screens";
  std::printf("open and search of %d screens: %.3f s\n", kScreens, seconds);

  Ran list = run("--list LARGEST.HLP");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), kScreens);
  EXPECT_TRUE(list.output.starts_with("    1  N7919            Screen 1\n")) << list.output.substr(0, 200);
  EXPECT_TRUE(list.output.ends_with("32767  N0               Screen 32767\n"));

  Ran named = run("--keys 'tick:2' --dump - LARGEST.HLP N7919");
  EXPECT_NE(named.output.find("Screen 1 "), std::string::npos) << named.output.substr(0, 2000);
  Ran end = run("--keys 'Esc 2 End Enter' --dump - LARGEST.HLP");
  EXPECT_NE(ScreenText(end.output).find("Screen "), std::string::npos);
}

}  // namespace
