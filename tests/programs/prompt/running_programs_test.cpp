// Programs typed at the prompt: where their files are looked for, how an
// identity block tells their kind and name field, how they are run, and the
// prompt going on after one that stays resident.
#include <string>

#include "pc/dos/dos.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/programs/prompt/prompt_fixture.hpp"

namespace txdostest {
namespace {

// Two blanks are typed behind the name but the tail starts with one: the first blank is dropped as
// the separator and the rest is passed on as typed, inner blanks included. The second run has
// nothing behind the name and gets an empty tail.
TEST_F(Prompt, ProgramOnDriveTRunsWithItsNameFieldPathAndTail) {
  PutProgram('T', "txexe", "TXEXE");
  std::string out = Run("\"txexe  /B  x\" Enter \"TXEXE\" Enter \"exit\" Enter");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].nameField, "12345678.EXE");
  EXPECT_EQ(runs[0].programPath, "T:\\TXEXE");
  EXPECT_EQ(runs[0].tail, " /B  x");
  EXPECT_EQ(runs[1].tail, "");
  EXPECT_EQ(out,
            "C:\\>txexe  /B  x\r\nRAN [ /B  x] AS 12345678.EXE\r\n\r\n"
            "C:\\>TXEXE\r\nRAN [] AS 12345678.EXE\r\n\r\n"
            "C:\\>exit\r\n");
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

struct Search {
  const char* title;
  std::vector<std::pair<char, std::string>> files;  // drive, host name
  std::string typed;
  std::string path;  // the DOS path it runs as; empty: "Bad command or file name"
};

class SearchOrder : public Prompt, public ::testing::WithParamInterface<Search> {};

// With just a name typed, the current drive wins over T:, and on T: the plain name wins over the
// same name with .EXE. A typed drive settles the drive: t:tool runs T:\TOOL although C: has a tool
// too. A typed extension is kept, so tool.exe does not find a file called tool.
TEST_P(SearchOrder, FindsTheFileWhereDosWould) {
  const Search& s = GetParam();
  for (const auto& [drive, name] : s.files) PutProgram(drive, name, "TXEXE");
  std::string out = Run(Typed(s.typed) + Typed("exit"));
  if (s.path.empty()) {
    EXPECT_TRUE(runs.empty());
    EXPECT_NE(out.find("\r\nBad command or file name\r\n\r\nC:\\>"), std::string::npos);
    return;
  }
  ASSERT_EQ(runs.size(), 1u) << out;
  EXPECT_EQ(runs[0].programPath, s.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchOrder,
    ::testing::Values(Search{"CurrentDriveFirst", {{'C', "tool"}, {'T', "tool"}}, "tool", "C:\\TOOL"},
                      Search{"ThenDriveT", {{'T', "Tool"}}, "tool", "T:\\TOOL"},
                      Search{"ExeAdded", {{'C', "demohlp.exe"}}, "DemoHlp", "C:\\DEMOHLP.EXE"},
                      Search{"ComAdded", {{'T', "TOOL.COM"}}, "tool", "T:\\TOOL.COM"},
                      Search{"PlainNameBeforeExe", {{'T', "tool.exe"}, {'T', "tool"}}, "tool", "T:\\TOOL"},
                      Search{"ExtensionTyped", {{'T', "tool"}}, "tool.exe", ""},
                      Search{"DriveTyped", {{'T', "tool"}, {'C', "tool"}}, "t:tool", "T:\\TOOL"},
                      Search{"FolderTyped", {{'C', "sub/tool.exe"}}, "sub\\tool", "C:\\SUB\\TOOL.EXE"},
                      Search{"Nowhere", {}, "tool", ""}),
    [](const ::testing::TestParamInfo<Search>& info) { return std::string(info.param.title); });

// Writing readme creates a folder txexe on C:, the drive searched first. If the folder counted as
// a match, the search would end there and not reach the program on T:.
TEST_F(Prompt, AFolderOfTheNameIsPassedOver) {
  driveC.write("txexe/readme", {});
  PutProgram('T', "txexe", "TXEXE");
  Run("\"txexe\" Enter \"exit\" Enter");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].programPath, "T:\\TXEXE");
}

// The name field is 12 characters wide: the 11 of DEMOHLP.EXE are padded with one blank, which
// reaches the program and its output, so both expected strings end with it.
TEST_F(Prompt, BoundCopyRunsWithItsOwnNameField) {
  PutProgram('C', "DEMOHLP.EXE", "TXEXE", "DEMOHLP.EXE");
  std::string out = Run("\"demohlp\" Enter \"exit\" Enter");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].nameField, "DEMOHLP.EXE ");
  EXPECT_NE(out.find("RAN [] AS DEMOHLP.EXE \r\n"), std::string::npos);
}

// The block is 40 bytes long. Placed at 0x8000 - 20, it has 20 bytes on each side of the chunk
// boundary, where a search that looks at each chunk by itself would miss it.
TEST_F(Prompt, IdentityBlockIsFoundWhereverItLies) {
  struct Place {
    size_t size;
    long at;
  };
  const Place places[] = {
      {40, 0},                 // the whole file is the block
      {0x10000, 0x8000 - 20},  // across the end of the first chunk
      {0x10000, 0x8000},       // at the start of the second chunk
      {0x10000, 0x10000 - 40}, // at the very end
      {300000, 250001},        // far in
      {0xC0000, 0xB8000},      // beyond what conventional memory could hold
  };
  for (const Place& p : places) {
    Boot({});
    // The list gathers over the rounds unless emptied, and the check for one entry below is meant
    // for this round's program alone.
    runs.clear();
    driveT.write("prog", ProgramBytes("TXEXE", "PROG", p.size, p.at));
    Run("\"prog\" Enter \"exit\" Enter");
    ASSERT_EQ(runs.size(), 1u) << p.at;
    EXPECT_EQ(runs[0].nameField, "PROG        ") << p.at;
    EXPECT_EQ(machine->dos().openFiles(), 0);
  }
}

TEST_F(Prompt, FileWithoutOneIdentityBlockIsABadCommand) {
  driveT.write("plain", ProgramBytes("TXEXE", "", 100000, -1));
  // Copying bytes 3000 to 3039 of the second file over the first makes one file with two complete
  // blocks, at 100 and at 3000. Neither is preferred: the file is refused.
  std::vector<uint8_t> twice = ProgramBytes("TXEXE", "A", 5000, 100);
  std::vector<uint8_t> second = ProgramBytes("TXEXE", "B", 5000, 3000);
  std::copy(second.begin() + 3000, second.begin() + 3040, twice.begin() + 3000);
  driveT.write("twice", twice);
  driveT.write("empty", {});
  // The block covers bytes 70 to 109, so cutting the file to 100 bytes leaves 30 of its 40.
  std::vector<uint8_t> cutOff = ProgramBytes("TXEXE", "", 110, 70);
  cutOff.resize(100);  // ends inside its block
  driveT.write("short", cutOff);
  for (const char* name : {"plain", "twice", "empty", "short"}) {
    std::string out = Run(std::string("\"") + name + "\" Enter \"exit\" Enter");
    EXPECT_NE(out.find("\r\nBad command or file name\r\n"), std::string::npos) << name;
  }
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

// A device is never run: CON would be read as a program file from the keyboard forever.
TEST_F(Prompt, DeviceNamesAreBadCommands) {
  // DOS takes a device name as the device whatever extension follows or folder precedes it, so
  // con.com and C:\AUX are refused like the plain CON.
  for (const char* name : {"CON", "con.com", "NUL", "PRN.EXE", "C:\\AUX"}) {
    std::string out = Run(Typed(name) + Typed("exit"));
    EXPECT_NE(out.find("\r\nBad command or file name\r\n\r\nC:\\>exit"), std::string::npos) << name;
  }
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(Prompt, ProgramOfAKindNotRegisteredIsRefusedByName) {
  PutProgram('T', "txdocs", "TXDOCS");
  std::string out = Run("\"txdocs\" Enter \"exit\" Enter");
  EXPECT_NE(out.find("C:\\>txdocs\r\nCannot run a TXDOCS program here\r\n\r\nC:\\>"), std::string::npos);
}

// Hooks DOS's idle interrupt and stays resident, as a resident viewer does.
class StayingProgram : public pc::Program {
 public:
  explicit StayingProgram(int& idleCalls) : idleCalls_(idleCalls) {}
  std::string name() const override { return "STAYS"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    pc::Regs get;
    // Function 35h returns the current handler of interrupt 28h in ES:BX. It has to be fetched
    // before the new one is set, because the hook passes control on to it.
    get.ax = 0x3528;
    machine.interrupt(0x21, get);
    pc::FarPtr previous{get.bx, get.es};
    pc::FarPtr handler{0x0000, process.codeSeg};
    // The handler captures this and is still called after main has ended, so the program object
    // and the counter it refers to must live as long as the hook. Jumping to the previous handler
    // keeps the chain of idle handlers going.
    machine.place(handler, "STAYS idle handler", [this, &machine, previous](pc::Regs& r) {
      ++idleCalls_;
      machine.jump(previous, r);
    });
    pc::Regs set;
    set.ax = 0x2528;
    set.ds = handler.seg;
    set.dx = handler.off;
    machine.interrupt(0x21, set);
    pc::Regs keep;
    // Function 31h keeps DX paragraphs counted from the start of the PSP: 0x10 for the PSP's 256
    // bytes, then the code, where the hook's address lies, then the data. With too few, DOS would
    // free memory that is still in use.
    keep.ax = 0x3100;
    keep.dx = static_cast<uint16_t>(0x10 + codeParagraphs() + dataParagraphs());
    machine.interrupt(0x21, keep);
    return 1;  // not reached: DOS ended the program
  }

 private:
  int& idleCalls_;
};

TEST_F(Prompt, ProgramThatStaysResidentLeavesThePromptWaitingWithItsHookLive) {
  int idleCalls = 0;
  registry.add(kinds::ProgramKind::kTxTsr, [&idleCalls](const std::string&) { return std::make_shared<StayingProgram>(idleCalls); });
  PutProgram('T', "txtsr", "TXTSR");
  std::string out = Run("\"mem\" Enter \"txtsr\" Enter tick:5 \"mem\" Enter \"exit\" Enter");
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(out.find("C:\\>txtsr\r\n\r\nC:\\>mem"), std::string::npos);
  EXPECT_GT(idleCalls, 5);  // the prompt's line input kept calling it

  // MEM's number follows the 7 characters of "block: ", and stoul stops at the first character
  // that is no digit. The second number must be lower by at least 0x120 paragraphs of 16 bytes,
  // which is 4608 bytes.
  size_t first = out.find("block: ");
  size_t second = out.find("block: ", first + 1);
  ASSERT_NE(second, std::string::npos);
  unsigned long before = std::stoul(out.substr(first + 7));
  unsigned long after = std::stoul(out.substr(second + 7));
  EXPECT_GE(before - after, 0x120u * 16);
}

// Waits for a key through DOS.
class WaitingProgram : public pc::Program {
 public:
  std::string name() const override { return "WAITS"; }
  int main(pc::Machine& machine, const pc::ProcessInfo&) override {
    pc::Regs r;
    r.setAh(0x07);
    machine.interrupt(0x21, r);
    return r.al();
  }
};

TEST_F(Prompt, ScriptRunningOutNamesWhoeverWaits) {
  Run("\"echo hi\" Enter");
  EXPECT_EQ(waiting, "TXDOS");
  EXPECT_EQ(Row(1), "C:\\>echo hi");
  EXPECT_EQ(Row(2), "hi");
  EXPECT_EQ(Row(4), "C:\\>");

  Boot({});
  waiting.reset();
  // Programs are registered by kind, so the TXTSR in the file's block, not the file name, is what
  // selects this program.
  registry.add(kinds::ProgramKind::kTxTsr, [](const std::string&) { return std::make_shared<WaitingProgram>(); });
  PutProgram('T', "waits", "TXTSR");
  Run("\"waits\" Enter");
  EXPECT_EQ(waiting, "WAITS");
}

// The prompt ends by itself before the script is used up, so nobody is left waiting for a key and
// the typed txexe is not run.
TEST_F(Prompt, ExitEndsThePromptAndLeavesTheRestOfTheScript) {
  PutProgram('T', "txexe", "TXEXE");
  std::string out = Run("\"exit\" Enter \"txexe\" Enter");
  EXPECT_EQ(out, "C:\\>exit\r\n");
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace txdostest

namespace txdostest {
namespace {

// CD makes a folder current: the prompt shows it, DIR lists it, a program
// typed by its name alone is looked for there before drive T:.
TEST_F(Prompt, CdMakesAFolderCurrentForThePromptDirAndPrograms) {
  driveC.write("sub/deeper/note.txt", std::vector<uint8_t>(5, 'x'));
  PutProgram('C', "sub/tool", "TXEXE");
  PutProgram('T', "tool", "TXEXE");
  // The first tool is typed in C:\SUB and finds the copy there; the last is typed in C:\, which
  // has none, and goes on to T:. The failing cd nope and cd q: leave the current folder as it was,
  // and cd t: just prints the folder of T: without making that drive current.
  std::string out = Run(Typed("cd") + Typed("cd sub") + Typed("cd") + Typed("tool") + Typed("cd deeper") +
                        Typed("dir") + Typed("cd..") + Typed("cd\\") + Typed("cd nope") + Typed("cd q:") +
                        Typed("cd t:") + Typed("tool") + Typed("exit"));
  ASSERT_EQ(runs.size(), 2u) << out;
  EXPECT_EQ(runs[0].programPath, "C:\\SUB\\TOOL");
  EXPECT_EQ(runs[1].programPath, "T:\\TOOL");
  EXPECT_NE(out.find("C:\\>cd\r\nC:\\\r\n\r\nC:\\>cd sub\r\n\r\nC:\\SUB>cd\r\nC:\\SUB\r\n\r\nC:\\SUB>tool\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("C:\\SUB\\DEEPER>dir\r\n\r\n Directory of C:\\SUB\\DEEPER\r\n\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("NOTE     TXT          5 "), std::string::npos) << out;
  EXPECT_NE(out.find("C:\\SUB\\DEEPER>cd..\r\n\r\nC:\\SUB>cd\\\r\n\r\nC:\\>cd nope\r\nInvalid directory\r\n\r\n"
                     "C:\\>cd q:\r\nInvalid drive\r\n\r\nC:\\>cd t:\r\nT:\\\r\n\r\nC:\\>tool\r\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace txdostest
