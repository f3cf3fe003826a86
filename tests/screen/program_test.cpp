// What a program learns about itself: its path, the current drive, its options.
#include <memory>

#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "screen/program.hpp"
#include "tests/screen/kit_machine.hpp"

namespace {

using screen_test::KitMachine;

// Two fixed segments stand in for a loaded program, so the path and tail can be tested without
// running one.
constexpr uint16_t kPsp = 0x2000;
constexpr uint16_t kEnvironment = 0x3000;

// A PSP whose environment block holds the bytes given.
void setEnvironment(pc::Memory& m, const std::string& bytes) {
  // The word at 2Ch of a PSP is the segment of the program's environment block.
  m.write16(kPsp, 0x2C, kEnvironment);
  for (size_t i = 0; i < bytes.size(); ++i)
    m.write8(kEnvironment, static_cast<uint16_t>(i), static_cast<uint8_t>(bytes[i]));
}

// The length is given because the text contains NULs and would otherwise end at the first. An
// empty string closes the variables, then come a count word of 1 and the program's path.
const std::string kWithVariables("PATH=C:\\DOS\0COMSPEC=C:\\COMMAND.COM\0\0\x01\0C:\\TOOLS\\TXEXE.EXE\0", 57);

TEST(ProgramPath, FollowsTheEnvironmentAndItsCountWord) {
  KitMachine pc;
  setEnvironment(pc.memory(), kWithVariables);
  EXPECT_EQ(screen::GetProgramPath(*pc.machine, kPsp), "C:\\TOOLS\\TXEXE.EXE");
}

TEST(ProgramPath, AnEmptyEnvironmentStillHasThePath) {
  KitMachine pc;
  // With no variables there is a single NUL before the count word. A search for two NULs in a row
  // would run past the path.
  setEnvironment(pc.memory(), std::string("\0\x01\0A:\\V.EXE\0", 12));
  EXPECT_EQ(screen::GetProgramPath(*pc.machine, kPsp), "A:\\V.EXE");
}

TEST(ProgramPath, IsEmptyUnderDos2) {
  pc::MachineConfig config;
  config.dosMajor = 2;
  config.dosMinor = 11;
  KitMachine pc(config);
  // The block does hold a path, so the empty answer must come from the DOS version and not from
  // the data.
  setEnvironment(pc.memory(), kWithVariables);
  EXPECT_EQ(screen::GetProgramPath(*pc.machine, kPsp), "");
}

TEST(CommandTail, IsUpperCasedAndOptionsAreFoundAnywhere) {
  KitMachine pc;
  const std::string tail = " x/by é";
  // The tail's length stands at 80h of the PSP and its characters start at 81h.
  pc.memory().write8(kPsp, 0x80, static_cast<uint8_t>(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i)
    pc.memory().write8(kPsp, static_cast<uint16_t>(0x81 + i), static_cast<uint8_t>(tail[i]));
  std::string upper = screen::UpperCommandTail(*pc.machine, kPsp);
  // ASCII letters are raised while the bytes of é stay as they are. The option is then found in
  // the middle of a word, with no blank before it.
  EXPECT_EQ(upper, " X/BY é");
  EXPECT_TRUE(screen::HasOption(upper, "/B"));
  EXPECT_FALSE(screen::HasOption(upper, "/U"));
}

// The same through a program that DOS runs.
class AskingProgram : public pc::Program {
 public:
  std::string name() const override { return "ASKER"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    path = screen::GetProgramPath(machine, process.psp);
    tail = screen::UpperCommandTail(machine, process.psp);
    drive = screen::CurrentDrive(machine);
    return 0;
  }
  std::string path, tail;
  char drive = 0;
};

TEST(ProgramPath, IsThePathDosRanTheProgramUnder) {
  KitMachine pc;
  auto program = std::make_shared<AskingProgram>();
  // DOS builds the PSP and the environment here, so this checks the layout the hand-made blocks
  // assume. The path comes back as given and the tail is raised.
  pc.machine->dos().run(program, "C:\\HELP\\ASKER.EXE", " /u");
  EXPECT_EQ(program->path, "C:\\HELP\\ASKER.EXE");
  EXPECT_EQ(program->tail, " /U");
  EXPECT_EQ(program->drive, 'C');
}

}  // namespace
