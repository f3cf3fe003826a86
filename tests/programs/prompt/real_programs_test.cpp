// Real DOS programs typed at the prompt of a machine with the x86 processor:
// a file without an identity block runs as an MZ .EXE by its signature or as
// a .COM by its extension, from the current drive or T:.
#include <fstream>
#include <iterator>
#include <string>

#include "pc/cpu/cpu.hpp"
#include "pc/dos/dos.hpp"
#include "tests/programs/prompt/prompt_fixture.hpp"

namespace txdostest {
namespace {

std::vector<uint8_t> Assembled(const std::string& name) {
  std::ifstream in(std::string(TX_REALMODE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RealPrompt : public Prompt {
 protected:
  RealPrompt() {
    pc::MachineConfig config;
    config.cpu = pc::attachProcessor;
    Boot(config);
  }
};

TEST_F(RealPrompt, ComOnTheCurrentDriveRunsWithItsTail) {
  driveC.write("HELLO.COM", Assembled("HELLO.COM"));
  std::string out = Run(Typed("hello  a b") + Typed("exit"));
  EXPECT_EQ(out,
            "C:\\>hello  a b\r\nHello from a real program\r\nWritten to handle 1\r\n a b\r\n"
            "C:\\>exit\r\n");
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(RealPrompt, ExeOnDriveTRunsByItsSignatureWhateverItsName) {
  driveT.write("relocs.exe", Assembled("RELOCS.EXE"));
  driveT.write("renamed", Assembled("RELOCS.EXE"));
  std::string out = Run(Typed("relocs") + Typed("renamed") + Typed("exit"));
  EXPECT_EQ(out,
            "C:\\>relocs\r\nRelocated data\r\n\r\n"
            "C:\\>renamed\r\nRelocated data\r\n\r\n"
            "C:\\>exit\r\n");
}

TEST_F(RealPrompt, FilesThatAreNoRealProgramAreRefusedAsDosRefusesThem) {
  driveC.write("notes.txt", Assembled("HELLO.COM"));    // neither MZ nor .COM
  std::vector<uint8_t> broken{'M', 'Z', 0, 0, 1, 0};    // header cut off
  driveC.write("broken.exe", broken);
  driveC.write("huge.com", std::vector<uint8_t>(0x10000, 0x90));
  std::string out = Run(Typed("notes.txt") + Typed("broken") + Typed("huge") + Typed("exit"));
  EXPECT_EQ(out,
            "C:\\>notes.txt\r\nBad command or file name\r\n\r\n"
            "C:\\>broken\r\nError in EXE file\r\n\r\n"
            "C:\\>huge\r\nProgram too big to fit in memory\r\n\r\n"
            "C:\\>exit\r\n");
}

TEST_F(Prompt, WithoutTheProcessorARealProgramIsABadCommand) {
  driveC.write("HELLO.COM", Assembled("HELLO.COM"));
  std::string out = Run(Typed("hello") + Typed("exit"));
  EXPECT_EQ(out, "C:\\>hello\r\nBad command or file name\r\n\r\nC:\\>exit\r\n");
}

}  // namespace
}  // namespace txdostest

namespace txdostest {
namespace {

// Returns the code it is made with.
class EndsWith : public pc::Program {
 public:
  explicit EndsWith(int code) : code_(code) {}
  std::string name() const override { return "ENDS"; }
  int main(pc::Machine&, const pc::ProcessInfo&) override { return code_; }

 private:
  int code_;
};

// A real program EXECs this system's programs by their files: the one whose
// kind is registered runs with the tail given and its code comes back
// through 4Dh; one whose kind this prompt does not run is an invalid format.
TEST_F(RealPrompt, RealProgramExecsNativeProgramsByTheirIdentity) {
  registry.add(kinds::ProgramKind::kTxExeM, [](const std::string&) { return std::make_shared<EndsWith>(7); });
  PutProgram('T', "TXEXEM.EXE", "TXEXEM");
  PutProgram('T', "TXTSR.EXE", "TXTSR");
  PutProgram('T', "TXEXE.EXE", "TXEXE");
  driveC.write("EXECNAT.COM", Assembled("EXECNAT.COM"));
  std::string out = Run(Typed("execnat") + Typed("exit"));
  EXPECT_EQ(out, "C:\\>execnat\r\n7E;RAN [ from x86] AS 12345678.EXE\r\n0\r\nC:\\>exit\r\n");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].programPath, "T:\\TXEXE.EXE");
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

}  // namespace
}  // namespace txdostest

namespace txdostest {
namespace {

// Records the InDOS byte it finds, as a resident program reads it before popping up.
class ReadsInDos : public pc::Program {
 public:
  explicit ReadsInDos(std::vector<int>& seen) : seen_(seen) {}
  std::string name() const override { return "INDOS"; }
  int main(pc::Machine& machine, const pc::ProcessInfo&) override {
    pc::Regs r;
    r.setAh(0x34);
    machine.interrupt(0x21, r);
    seen_.push_back(machine.memory().read8(r.es, r.bx));
    return 0;
  }

 private:
  std::vector<int>& seen_;
};

// A program runs outside DOS whoever EXECs it, the prompt or a real program:
// a resident program may pop up over it as over the prompt.
TEST_F(RealPrompt, ProgramStartedByExecRunsOutsideDos) {
  std::vector<int> seen;
  registry.add(kinds::ProgramKind::kTxExe, [&seen](const std::string&) { return std::make_shared<ReadsInDos>(seen); });
  PutProgram('T', "TXEXE.EXE", "TXEXE");
  driveC.write("EXECNAT.COM", Assembled("EXECNAT.COM"));
  Run(Typed("txexe") + Typed("execnat") + Typed("exit"));
  EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

// A program EXECed by a relative name runs under its full path in the
// current folder, as its environment tells it.
TEST_F(RealPrompt, ExecByARelativeNameIsInTheCurrentFolder) {
  driveC.write("BIN/TXEXE.EXE", ProgramBytes("TXEXE", "12345678.EXE", 3000, 1000));
  driveC.write("EXECREL.COM", Assembled("EXECREL.COM"));
  Run(Typed("execrel") + Typed("exit"));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].programPath, "C:\\BIN\\TXEXE.EXE");
}

}  // namespace
}  // namespace txdostest
