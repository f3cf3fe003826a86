// txed as an author runs it, headless: a help file built from nothing with
// keys, byte for byte the compiler's; a bound program saved back into itself;
// leaving with changes; a capture behind the window; files it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/shell_command.hpp"

namespace {

std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The rows of a dump's text part.
std::vector<std::string> DumpRows(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  std::vector<std::string> rows;
  for (std::string line; rows.size() < 25 && std::getline(in, line);) rows.push_back(line);
  return rows;
}

class TxEd : public ::testing::Test {
 protected:
  txtest::ShellRun run(const std::string& arguments) {
    return txtest::RunShell("cd '" + folder_.path().string() + "' && '" TXED_PATH "' " + arguments + " 2>&1");
  }
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }
  txtest::HostFolder folder_;
};

TEST_F(TxEd, KeysBuildAHelpFileFromNothingAsTheCompilerWritesIt) {
  WriteText(file("same.txh"),
            "WINDOW 15 6 50 10\nBOX -2\nCOLORS 31 27 30\nAUTOLINK OFF\n\n"
            "SCREEN CONTENTS\nTEXT\nHello\n[Keys>KEYS]\nEND\n\n"
            "SCREEN KEYS\nWINDOW 10 4 50 10\nBOX 2\nCOLORS 31 27 30\nTEXT\nTab selects.\nEND\n");
  txtest::ShellRun compiled = txtest::RunShell("cd '" + folder_.path().string() + "' && '" TXHC_PATH "' same.txh WANT.HLP");
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  // Line 2's phrase marked with Ctrl-L at its ends, its target made with Ins;
  // the second screen's window moved and its shadow taken away in window mode.
  txtest::ShellRun ran = run("--keys '\"Hello\" Enter \"Keys\" Home C-l Right Right Right C-l Ins Enter "
                             "PgDn \"Tab selects.\" F4 Up Up Left Left Left Left Left s Enter F2 Esc' NEW.HLP");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Bytes(file("NEW.HLP")), Bytes(file("WANT.HLP")));
}

TEST_F(TxEd, ABoundProgramIsSavedBackIntoItselfWithItsHotKey) {
  txtest::HelpBook book;
  book.screens.push_back({.name = "ONE", .left = 10, .top = 4, .width = 30, .text = {"first"}});
  std::vector<uint8_t> program(700, 0x90);
  folder_.write("BOUND.EXE", txtest::BoundProgramBytes(program, book, 0x063B, "Ctrl-LeftShift-F1"));
  std::vector<uint8_t> before = Bytes(file("BOUND.EXE"));
  txtest::ShellRun same = run("--keys 'F2 Esc' BOUND.EXE");
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_EQ(Bytes(file("BOUND.EXE")), before);
  txtest::ShellRun edited = run("--keys 'End \"!\" F2 Esc' BOUND.EXE");
  EXPECT_EQ(edited.status, 0) << edited.output;
  book.screens[0].text = {"first!"};
  EXPECT_EQ(Bytes(file("BOUND.EXE")), txtest::BoundProgramBytes(program, book, 0x063B, "Ctrl-LeftShift-F1"));
  // Nothing is left beside it: no new file, no old one set aside.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(TxEd, LeavingWithChangesAsksAndNoLeavesTheFileAsItWas) {
  txtest::HelpBook book;
  book.screens.push_back({.name = "ONE", .left = 10, .top = 4, .width = 30, .text = {"first"}});
  folder_.write("BOOK.HLP", txtest::HelpFileBytes(book));
  std::vector<uint8_t> before = Bytes(file("BOOK.HLP"));
  txtest::ShellRun asked = run("--keys '\"xyz\" Esc' --dump asked.txt BOOK.HLP");
  EXPECT_EQ(asked.status, 3);  // the question waits for its answer
  EXPECT_NE(DumpRows(file("asked.txt"))[24].find("Save the changes?"), std::string::npos);
  txtest::ShellRun no = run("--keys '\"xyz\" Esc n' BOOK.HLP");
  EXPECT_EQ(no.status, 1);
  EXPECT_EQ(Bytes(file("BOOK.HLP")), before);
  txtest::ShellRun undone = run("--keys '\"xyz\" C-z C-z C-z Esc' BOOK.HLP");
  EXPECT_EQ(undone.status, 0) << "three keys undone leave nothing to ask about";
}

TEST_F(TxEd, ACaptureStandsBehindTheWindowAsItWasSaved) {
  std::vector<uint8_t> capture = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};
  for (int cell = 0; cell < 2000; ++cell) {
    capture.push_back(static_cast<uint8_t>('A' + cell % 26));
    capture.push_back(0x07);
  }
  folder_.write("TOP.BLD", capture);
  txtest::ShellRun ran = run("--keys '' --dump shown.txt --background TOP.BLD NEW.HLP");
  EXPECT_EQ(ran.status, 3) << ran.output;
  std::vector<std::string> rows = DumpRows(file("shown.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB");
  EXPECT_EQ(rows[4].substr(0, 14), "IJKLMNOPQRSTUV");  // row 5 (cell 320 on), left of the window at column 15
  // Remembered for the file until --no-background.
  run("--keys '' --dump again.txt NEW.HLP");
  EXPECT_EQ(DumpRows(file("again.txt")), rows);
  run("--keys '' --dump shaded.txt --no-background NEW.HLP");
  EXPECT_NE(DumpRows(file("shaded.txt"))[0], rows[0]);
}

// The rows of a dump without the last: its text and its attributes.
std::vector<std::string> ScreenAbove25(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  std::vector<std::string> rows, kept;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k < 24 || (k >= 26 && k < 50)) kept.push_back(rows[k]);
  }
  return kept;
}

// The author's way: capture a program's screen, draw the help over it in the
// editor, bind it into the resident viewer, pop it up over the same program:
// the editor showed every cell the pop-up shows.
TEST_F(TxEd, TheWindowOverACaptureIsThePopUpOverTheProgram) {
  const std::string program = "--run \"printf 'hello ERFLAG world\\n'; sleep 3\" ";
  const std::string in = "cd '" + folder_.path().string() + "' && ";
  txtest::RunShell(in + "'" TXSAVE_PATH "' " + program + "--keys 'tick:10 C-PrtSc tick:5 \"SHOT\" Enter tick:5'");
  ASSERT_TRUE(std::filesystem::exists(file("SHOT.BLD")));
  run("--keys '\"A window over\" Enter \"the program\" F4 Down Down Right s Enter F2 Esc' HELP.HLP");
  run("--keys '' --dump edited.txt --background SHOT.BLD HELP.HLP");
  txtest::ShellRun bound = txtest::RunShell(in + "'" TXBIND_PATH "' '" TXTSRM_PATH "' HELP.HLP myhelp --hot-key 063B");
  ASSERT_EQ(bound.status, 0) << bound.output;
  txtest::RunShell(in + "./myhelp --no-mouse " + program + "--keys 'tick:10 C-S-F1 tick:5' --dump popped.txt");
  std::vector<std::string> edited = ScreenAbove25(file("edited.txt"));
  ASSERT_EQ(edited.size(), 48u);
  EXPECT_NE(edited[0].find("hello ERFLAG world"), std::string::npos);
  EXPECT_EQ(edited, ScreenAbove25(file("popped.txt")));
}

// A help source opens compiled, with the compiler's messages when it has
// errors; saved, it is source again (compiled, the same bytes); Ctrl-W writes
// the source of a help file.
TEST_F(TxEd, ASourceOpensCompiledAndSavesAsSource) {
  const std::string in = "cd '" + folder_.path().string() + "' && ";
  std::filesystem::copy_file(std::string(TX_SOURCE_DIR) + "/help/tarvix.txh", file("TARVIX.TXH"));
  ASSERT_EQ(txtest::RunShell(in + "'" TXHC_PATH "' TARVIX.TXH WANT.HLP").status, 0);
  EXPECT_EQ(run("--keys 'End \" \" Bksp F2 Esc' TARVIX.TXH").status, 0);
  EXPECT_EQ(txtest::RunShell(in + "'" TXHC_PATH "' TARVIX.TXH AGAIN.HLP").status, 0);
  EXPECT_EQ(Bytes(file("AGAIN.HLP")), Bytes(file("WANT.HLP")));

  EXPECT_EQ(run("--keys 'C-w Bksp Bksp Bksp \"SRC\" Enter Esc' WANT.HLP").status, 0);
  ASSERT_EQ(txtest::RunShell(in + "'" TXHC_PATH "' WANT.SRC FROMSRC.HLP").status, 0);
  EXPECT_EQ(Bytes(file("FROMSRC.HLP")), Bytes(file("WANT.HLP")));

  WriteText(file("BAD.TXH"), "SCREEN X\nTEXT\n[a>NOPE]\nEND\n");
  txtest::ShellRun bad = run("--keys '' BAD.TXH");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("E:\\BAD.TXH:3: link to unknown screen \"NOPE\""), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("E:\\BAD.TXH has 2 errors in its source; nothing opened"), std::string::npos);
}

// A run that ends without saving leaves its changes in a recovery copy
// (every 20 changes); the next run offers them, and saving takes the copy away.
TEST_F(TxEd, ARunEndedWithoutSavingIsOfferedBack) {
  txtest::HelpBook book;
  book.screens.push_back({.name = "ONE", .left = 10, .top = 4, .width = 40, .text = {""}});
  folder_.write("BOOK.HLP", txtest::HelpFileBytes(book));
  std::vector<uint8_t> before = Bytes(file("BOOK.HLP"));
  EXPECT_EQ(run("--keys '\"abcdefghijklmnopqrstuvwxyz\"' BOOK.HLP").status, 3);  // ended, not saved
  EXPECT_EQ(Bytes(file("BOOK.HLP")), before);
  ASSERT_TRUE(std::filesystem::exists(file("BOOK.TX$")));
  run("--keys '' --dump offered.txt BOOK.HLP");
  EXPECT_EQ(DumpRows(file("offered.txt"))[24].substr(0, 36), "Unsaved changes of a run that ended ");
  EXPECT_EQ(run("--keys 'r F2 Esc' BOOK.HLP").status, 0);
  book.screens[0].text = {"abcdefghijklmnopqrst"};
  EXPECT_EQ(Bytes(file("BOOK.HLP")), txtest::HelpFileBytes(book));
  EXPECT_FALSE(std::filesystem::exists(file("BOOK.TX$")));
}

// The links list: the screen's own links and those leading to it; Enter
// goes to the one picked.
TEST_F(TxEd, TheLinksListLeadsToALinkThatLeadsHere) {
  txtest::HelpBook book;
  book.screens.push_back({.name = "ONE", .left = 10, .top = 4, .width = 40, .text = {"", "see two"}, .links = {{2, 5, 1}}});
  book.screens.push_back({.name = "TWO", .left = 12, .top = 6, .width = 40, .text = {"back to one"}, .links = {{1, 9, 2}}});
  book.links = {{2, "two"}, {1, "one"}};
  folder_.write("BOOK.HLP", txtest::HelpFileBytes(book));
  run("--keys 'PgDn F7 Down Enter' --dump went.txt BOOK.HLP");
  std::string status = DumpRows(file("went.txt"))[24];
  EXPECT_EQ(status.substr(0, 26), "1/2 ONE  line 2 col 5  INS") << status;
  EXPECT_NE(status.find("link to TWO"), std::string::npos) << status;
}

// A click places the cursor in the text; in the colour picker (F6) it gives
// the window the swatch clicked: row 10 is background 1, column 58 foreground 14.
TEST_F(TxEd, ClicksPlaceTheCursorAndPickAColour) {
  run("--keys 'click:8,20 tick:2 \"Z\" F6 click:10,58 tick:2 F2 Esc' KEYS.HLP");
  run("--keys '' --dump shown.txt KEYS.HLP");
  std::vector<std::string> rows = DumpRows(file("shown.txt"));
  EXPECT_NE(rows[7].find("\u2551    Z    "), std::string::npos) << rows[7];  // line 2, column 4 of the window at 15, 6
  std::ifstream in(file("shown.txt"));
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  EXPECT_EQ(all[26 + 7].substr(2 * 15, 4), "1E1E") << "text colour 1Eh";
}

// SIGKILL at any moment of a save leaves the old file whole under its name,
// or (between the two renames) set aside beside it, and never a damaged one.
TEST_F(TxEd, AKillDuringASaveNeverLeavesADamagedFile) {
  txtest::HelpBook book;
  for (int n = 1; n <= 20000; ++n) {  // 1.7 MB: a save takes tens of milliseconds
    book.screens.push_back({.name = "S" + std::to_string(n), .left = 10, .top = 4, .width = 60,
                            .text = {"screen " + std::to_string(n) + " of a large book, with words to make it long"}});
  }
  folder_.write("BOOK.HLP", txtest::HelpFileBytes(book));
  const std::vector<uint8_t> old = Bytes(file("BOOK.HLP"));
  book.screens[0].text = {"Xscreen 1 of a large book, with words to make it long"};
  const std::vector<uint8_t> saved = txtest::HelpFileBytes(book);
  for (int delay = 0; delay < 240; delay += 8) {
    std::string seconds = std::to_string(delay / 1000.0);
    txtest::RunShell("cd '" + folder_.path().string() + "' && ('" TXED_PATH "' --keys '\"X\" F2 Esc' BOOK.HLP & "
                     "pid=$!; sleep " + seconds + "; kill -9 $pid; wait) >/dev/null 2>&1");
    bool whole = std::filesystem::exists(file("BOOK.HLP"));
    std::vector<uint8_t> now = whole ? Bytes(file("BOOK.HLP")) : Bytes(file("BOOK.~00"));
    EXPECT_TRUE(now == old || now == saved) << "killed after " << delay << " ms";
    // Back to the old file, its side files gone, for the next round.
    folder_.write("BOOK.HLP", old);
    for (const char* side : {"BOOK.~00", "BOOK.$00", "BOOK.TX$"}) std::filesystem::remove(file(side));
  }
}

// F1 shows the editor's own help, bound to it, at the screen for the part
// the cursor is in; Esc comes back to that part.
TEST_F(TxEd, F1ShowsTheHelpOfThePartTheUserIsIn) {
  struct Case {
    std::string keys;
    std::string title;
  };
  for (const Case& c : std::vector<Case>{{"F1", "Typing the text"},
                                         {"F4 F1", "The window"},
                                         {"F3 F1", "The list of screens"},
                                         {"S-Right F1", "Blocks"}}) {
    run("--keys '" + c.keys + "' --dump help.txt NEW.HLP");
    std::vector<std::string> rows = DumpRows(file("help.txt"));
    EXPECT_NE(rows[4].find(c.title), std::string::npos) << c.keys << ": " << rows[4];
  }
  run("--keys 'F4 F1 Esc' --dump back.txt NEW.HLP");
  EXPECT_NE(DumpRows(file("back.txt"))[24].find("WINDOW: arrows move"), std::string::npos);
}

TEST_F(TxEd, FilesItCannotEditAreNamedWithTheReason) {
  folder_.write("NOTES.TXT", std::vector<uint8_t>(300, 'x'));
  struct Case {
    std::string arguments;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{
           {"NOTES.TXT", "E:\\NOTES.TXT is neither a help file nor a program with help bound into it"},
           {"nofolder/NEW.HLP", "txed: nofolder/NEW.HLP: no such folder"},
           {"--background NONE.BLD NEW.HLP", "F:\\NONE.BLD cannot be read: file not found"},
           {"--background NOTES.TXT NEW.HLP", "F:\\NOTES.TXT is not a screen capture (.BLD, 4007 bytes)"}}) {
    txtest::ShellRun ran = run("--keys '' " + c.arguments);
    EXPECT_EQ(ran.status, 2) << c.arguments;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << c.arguments << ": " << ran.output;
  }
  EXPECT_FALSE(std::filesystem::exists(file("NEW.HLP")));
}

}  // namespace
