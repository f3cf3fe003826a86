// The prompt's own commands, as the user sees them on standard output and
// on the screen.
#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/programs/prompt/prompt_fixture.hpp"
#include "tests/support/foreground_program.hpp"

namespace txdostest {
namespace {

// Plays key scripts at the prompt and checks what its built-in commands print, what the screen
// holds and how the run ends. Files go to the host folders behind the drives, and programs into
// the registry, before Run plays the script. A script that ends in exit gives an exit code, while
// one without it leaves the prompt waiting with its screen intact. Bytes lends a view of a string
// without copying, so the string must live until the write that takes the view has returned.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST_F(Prompt, CommandsGiveTheirOutputThenABlankLineAndTheNextPrompt) {
  // Pairs of the line typed and the output expected. For echo just one blank after the command
  // word is dropped, so the second one and the trailing blank come back in the output.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"ver", "Tarvix DOS prompt, DOS version 5.00\r\n"},
      {"VeR", "Tarvix DOS prompt, DOS version 5.00\r\n"},
      {"echo  two  blanks ", " two  blanks \r\n"},
      {"echo", "ECHO is on\r\n"},
      {"bogus /x", "Bad command or file name\r\n"},
      {"q:", "Invalid drive\r\n"},
      {"type", "Required parameter missing\r\n"},
      {"type missing.txt", "File not found - MISSING.TXT\r\n"},
      {"type q:\\x.txt", "Invalid drive - Q:\\X.TXT\r\n"},
      {"type nofolder\\x.txt", "Path not found - NOFOLDER\\X.TXT\r\n"},
  };
  for (const auto& [typed, shown] : cases) {
    // A fresh machine for each case, so that the whole output can be compared and no case depends
    // on the one before.
    Boot({});
    std::string out = Run(Typed(typed) + Typed("exit"));
    EXPECT_EQ(out, "C:\\>" + typed + "\r\n" + shown + "\r\nC:\\>exit\r\n") << typed;
    EXPECT_EQ(exitCode, 0);
  }
}

TEST_F(Prompt, VerTellsTheDosVersion) {
  // The 3 and the 30 are the DOS version's two parts, shown as 3.30; the minor part takes two
  // digits, as in 5.00.
  Boot({pc::Display::VgaColour, 3, 30, true});
  EXPECT_NE(Run("\"ver\" Enter \"exit\" Enter").find("Tarvix DOS prompt, DOS version 3.30\r\n"), std::string::npos);
}

TEST_F(Prompt, EmptyLineGivesANewPromptAtOnce) {
  // An empty line, or one of blanks alone, is no command: the blank line that follows a command's
  // output is missing here.
  EXPECT_EQ(Run("Enter \"   \" Enter \"exit\" Enter"), "C:\\>\r\nC:\\>   \r\nC:\\>exit\r\n");
}

TEST_F(Prompt, ClsBlanksTheScreenAndPutsThePromptAtTheTop) {
  // No exit at the end: the run stops while the prompt waits, so the screen is read just as CLS
  // and the new prompt left it.
  Run("\"echo one\" Enter \"echo two\" Enter \"cls\" Enter");
  EXPECT_EQ(waiting, "TXDOS");
  EXPECT_EQ(Row(1), "C:\\>");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  pc::TextScreen screen = pc::displayedScreen(*machine);
  // The cursor counts from 0 while Row counts from 1: row 0, column 4 is the cell right behind the
  // four characters of the prompt.
  EXPECT_EQ(screen.cursorRow, 0);
  EXPECT_EQ(screen.cursorColumn, 4);
  // A cell holds the attribute in its high byte. Cell 100 is the 21st of the second row, well away
  // from the prompt, and must have the normal 07h.
  EXPECT_EQ(screen.cells[100] >> 8, 0x07);
}

TEST_F(Prompt, DriveLettersChangeTheCurrentDriveAndItsPrompt) {
  std::string out = Run("\"t:\" Enter \"C:\" Enter \"exit\" Enter");
  EXPECT_EQ(out, "C:\\>t:\r\n\r\nT:\\>C:\r\n\r\nC:\\>exit\r\n");
}

TEST_F(Prompt, TypeCopiesTheFileUpToCtrlZ) {
  driveC.write("notes.txt", Bytes("first\r\nsecond\r\n\x1Anot shown"));
  // A DOS read takes a 16-bit count, at most 65535 bytes, so 70003 bytes cannot come in one read;
  // END proves that the tail arrives too.
  std::string big(70000, 'x');
  big += "END";
  driveC.write("big.txt", Bytes(big));
  std::string out = Run("\"type notes.txt\" Enter \"type big.txt\" Enter \"exit\" Enter");
  EXPECT_NE(out.find("C:\\>type notes.txt\r\nfirst\r\nsecond\r\n\r\nC:\\>"), std::string::npos);
  EXPECT_NE(out.find("C:\\>type big.txt\r\n" + big + "\r\nC:\\>exit"), std::string::npos);
  // Both files must be closed again, also the one whose output stopped early at Ctrl-Z.
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(Prompt, MemTellsTheLargestFreeBlockInBytes) {
  std::string out = Run("\"mem\" Enter \"exit\" Enter");
  size_t at = out.find("Largest free memory block: ");
  ASSERT_NE(at, std::string::npos);
  // The 27 is the length of the label with its blank; stoul stops at the first character that is
  // no digit.
  unsigned long bytes = std::stoul(out.substr(at + 27));
  EXPECT_GT(bytes, 400000u);
  EXPECT_LT(bytes, 655360u);
  // DOS hands out memory in paragraphs of 16 bytes, and the bound above is the 640 KB of
  // conventional memory.
  EXPECT_EQ(bytes % 16, 0u);
}

class Dir : public Prompt {
 protected:
  // Sets a fixed local time, so that the listing can be compared as text. tm_year counts from 1900
  // and tm_mon from 0, so the 5 is June; -1 leaves it to mktime to find out about daylight saving
  // time. 13:05 is listed as 1:05p.
  void Stamp(const std::string& name) {
    std::tm when{};
    when.tm_year = 1994 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 7;
    when.tm_hour = 13;
    when.tm_min = 5;
    when.tm_isdst = -1;
    auto at = std::chrono::system_clock::from_time_t(std::mktime(&when));
    std::filesystem::last_write_time(driveC.path() / name, std::chrono::file_clock::from_sys(at));
  }
};

TEST_F(Dir, ListsNamesSizesDatesAndTheTotal) {
  driveC.write("readme.txt", Bytes("twelve bytes"));
  driveC.write("TXEXE", Bytes(std::string(1234567, 'z')));
  driveC.write("sub/inner.dat", Bytes("i"));
  driveC.write("Long File Name.text", Bytes("an alias"));
  // Stamped only after all writes, since putting inner.dat into sub changes the folder's own time.
  for (const char* name : {"readme.txt", "TXEXE", "sub", "Long File Name.text"}) Stamp(name);
  std::string out = Run("\"dir\" Enter \"exit\" Enter");
  // Names come sorted, and the long one under its 8.3 alias. The folder counts neither as a file
  // nor in the sum: 8 + 12 + 1234567 = 1234587.
  EXPECT_EQ(out,
            "C:\\>dir\r\n"
            "\r\n Directory of C:\\\r\n\r\n"
            "LONGFI~1 TEX          8 06-07-94   1:05p\r\n"
            "README   TXT         12 06-07-94   1:05p\r\n"
            "SUB            <DIR>    06-07-94   1:05p\r\n"
            "TXEXE           1234567 06-07-94   1:05p\r\n"
            "        3 file(s)        1234587 bytes\r\n"
            "\r\nC:\\>exit\r\n");
}

TEST_F(Dir, FolderPatternAndDriveArguments) {
  driveC.write("sub/inner.dat", Bytes("i"));
  driveC.write("a.exe", Bytes("a"));
  driveC.write("b.txt", Bytes("b"));
  driveT.write("tool.com", Bytes("t"));
  std::string out = Run(Typed("dir sub") + Typed("dir *.exe") + Typed("dir t:") + Typed("dir *.zip") +
                        Typed("dir nope\\*.*") + Typed("dir q:") + Typed("exit"));
  EXPECT_NE(out.find(" Directory of C:\\SUB\r\n\r\n.   "), std::string::npos);
  EXPECT_NE(out.find("\r\nINNER    DAT          1 "), std::string::npos);
  EXPECT_NE(out.find(" Directory of C:\\\r\n\r\nA        EXE          1 "), std::string::npos);
  EXPECT_EQ(out.find("B        TXT"), std::string::npos);
  EXPECT_NE(out.find(" Directory of T:\\\r\n\r\nTOOL     COM          1 "), std::string::npos);
  // A pattern without a match still gets the directory heading; a missing folder or drive, checked
  // below, gives its message at once.
  EXPECT_NE(out.find("C:\\>dir *.zip\r\n\r\n Directory of C:\\\r\n\r\nFile not found\r\n"), std::string::npos);
  EXPECT_NE(out.find("C:\\>dir nope\\*.*\r\nPath not found\r\n"), std::string::npos);
  EXPECT_NE(out.find("C:\\>dir q:\r\nInvalid drive\r\n"), std::string::npos);
}

TEST_F(Prompt, HelpListsTheCommandsAndTheRegisteredPrograms) {
  // Help only names the programs and starts none, so a maker that returns null will do.
  registry.add(kinds::ProgramKind::kTxDocs, [](const std::string&) { return nullptr; });
  std::string out = Run("\"help\" Enter \"exit\" Enter");
  EXPECT_NE(out.find("Commands: CD [folder]  CLS  DIR [files]  ECHO [text|ON|OFF]  EXIT  HELP  MEM\r\n"),
            std::string::npos);
  EXPECT_NE(out.find("Programs: TXDOCS TXEXE, and their bound copies.\r\n"), std::string::npos);
}

TEST_F(Prompt, HelpsLinesFitTheScreenWithEveryKindOfProgram) {
  for (kinds::ProgramKind kind : {kinds::ProgramKind::kTxDocs, kinds::ProgramKind::kTxExe, kinds::ProgramKind::kTxExeM,
                                  kinds::ProgramKind::kTxTsr, kinds::ProgramKind::kTxTsrM, kinds::ProgramKind::kTxSave}) {
    registry.add(kind, [](const std::string&) { return nullptr; });
  }
  // With a host command set, help has its LINUX line as well, so the longest form of the text is
  // measured.
  registry.setHostCommand([](const std::string&) { return nullptr; });
  std::string out = Run("\"help\" Enter \"exit\" Enter");
  size_t lines = 0;
  // Steps from one CR LF to the next; what follows the last one is not measured. Lines stay under
  // 80 characters, as a full row would move the cursor on by itself.
  for (size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
    EXPECT_LT(end - at, 80u) << out.substr(at, end - at);
  }
  // Keeps the width check from passing on output that has hardly any lines.
  EXPECT_GT(lines, 8u);
  EXPECT_NE(out.find("TXSAVE"), std::string::npos);
  EXPECT_NE(out.find("and their bound copies.\r\n"), std::string::npos);
}

TEST_F(Prompt, LinuxIsNotAvailableWithoutAHostCommandMaker) {
  std::string out = Run("\"linux ls -l\" Enter \"help\" Enter \"exit\" Enter");
  EXPECT_NE(out.find("LINUX is not available here\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("LINUX [command]"), std::string::npos) << out;
}

// The host command's program gets the command line as typed and runs as the
// foreground; the prompt comes back after it.
TEST_F(Prompt, LinuxRunsTheHostCommandsProgram) {
  std::vector<std::string> commands;
  registry.setHostCommand([&](const std::string& command) -> std::shared_ptr<pc::Program> {
    commands.push_back(command);
    return std::make_shared<txtest::Foreground>([](pc::Machine&, const pc::ProcessInfo&) { return 42; });
  });
  std::string out = Run("\"LINUX exit 42\" Enter \"linux Echo 'A b'\" Enter \"help\" Enter \"exit\" Enter");
  // The command word is taken in either case, but the rest is handed over with its capitals and
  // quotes untouched.
  EXPECT_EQ(commands, (std::vector<std::string>{"exit 42", "Echo 'A b'"}));
  EXPECT_NE(out.find("LINUX [command] runs a Linux command (alone: a shell).\r\n"), std::string::npos) << out;
  // The 42 with which the host program ended does not become the prompt's own exit code.
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace txdostest
