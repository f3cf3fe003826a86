/*
 * Boots a machine with two folder drives, plays a key script into a DOS prompt and hands back what
 * was written. Boot mounts the drives and registers a recording program for one kind; PutProgram
 * stores a file that ProgramBytes has given an identity block; Run plays the script until the
 * prompt exits or waits for a key that is not there. Drives, registry and results are fixture
 * members that a second Boot does not clear.
 */
#include "tests/programs/prompt/prompt_fixture.hpp"

#include <algorithm>

#include "helpfile/program_identity.hpp"
#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
#include "programs/kinds/kinds.hpp"
#include "screen/program.hpp"
#include "programs/prompt/dos_prompt.hpp"

namespace txdostest {

namespace {

// A template: ProgramBytes copies it and writes its own kind and name over the two fields.
constexpr helpfile::IdentityBlock kBlock = kinds::IdentityBlockOf(kinds::ProgramKind::kTxExe);

// Writes its tail and name field to standard output and records its run.
class RecordingProgram : public pc::Program {
 public:
  // Keeps a reference to the fixture's list, so the records outlast the program object.
  RecordingProgram(std::vector<ProgramRun>& runs, std::string nameField)
      : runs_(runs), nameField_(std::move(nameField)) {}
  std::string name() const override { return "RECORDS"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    runs_.push_back({nameField_, screen::GetProgramPath(machine, process.psp), process.tail});
    std::string text = "RAN [" + process.tail + "] AS " + nameField_ + "\r\n";
    // DOS takes the text from DS:DX, so it has to be in the machine's memory before the call;
    // function 40h then writes CX bytes to handle 1, standard output.
    machine.memory().write(process.dataSeg, 0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    pc::Regs r;
    r.setAh(0x40);
    r.bx = 1;
    r.cx = static_cast<uint16_t>(text.size());
    r.ds = process.dataSeg;
    r.dx = 0;
    machine.interrupt(0x21, r);
    return 0;
  }

 private:
  std::vector<ProgramRun>& runs_;
  std::string nameField_;
};

}  // namespace

std::vector<uint8_t> ProgramBytes(const std::string& kind, const std::string& nameField, size_t size,
                                  long blockAt) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  if (blockAt < 0) return bytes;
  std::vector<uint8_t> block(std::begin(kBlock.bytes), std::end(kBlock.bytes));
  // resize pads a short text with blanks and cuts a long one, so either field is filled exactly.
  std::string kindField = kind;
  kindField.resize(helpfile::kProgramKindSize, ' ');
  std::string name = nameField;
  name.resize(helpfile::kNameFieldSize, ' ');
  std::copy(kindField.begin(), kindField.end(), block.begin() + helpfile::kKindOffset);
  std::copy(name.begin(), name.end(), block.begin() + helpfile::kNameFieldOffset);
  // The whole block has to fit between blockAt and the end of the file; a test that wants a
  // truncated block shortens the result afterwards.
  std::copy(block.begin(), block.end(), bytes.begin() + blockAt);
  return bytes;
}

std::string Typed(const std::string& line) {
  std::string token = "\"";
  for (char c : line) {
    // Backslash and quote have a meaning inside a quoted script token, so each gets a backslash in
    // front.
    if (c == '\\' || c == '"') token += '\\';
    token += c;
  }
  return token + "\" Enter ";
}

void Prompt::Boot(const pc::MachineConfig& config) {
  machine = pc::boot(config);
  driveC.mountOn(*machine, 'C');
  driveT.mountOn(*machine, 'T');
  machine->dos().setDefaultDrive('C');
  registry.add(kinds::ProgramKind::kTxExe, [this](const std::string& nameField) {
    return std::make_shared<RecordingProgram>(runs, nameField);
  });
}

void Prompt::PutProgram(char drive, const std::string& name, const std::string& kind, const std::string& nameField) {
  // Every letter other than C means drive T:.
  const txtest::HostFolder& folder = drive == 'C' ? driveC : driveT;
  folder.write(name, ProgramBytes(kind, nameField, 3000, 1000));
}

std::string Prompt::Run(const std::string& script) {
  pc::KeyScript steps;
  std::string problem = pc::parseKeyScript(script, steps);
  EXPECT_EQ(problem, "");
  pc::ScriptSource source(std::move(steps));
  machine->setInputSource(&source);
  try {
    exitCode = machine->dos().run(std::make_shared<prompt::DosPrompt>(registry), "T:\\TXDOS", "");
  } catch (const pc::ScriptExhausted& e) {
    // exitCode is not touched on this path and keeps its earlier value.
    waiting = e.waitingProgram;
  }
  // source is local to this call while the machine lives on, so it is detached before returning.
  machine->setInputSource(nullptr);
  return machine->dos().takeStandardOutput();
}

std::string Prompt::Row(int row) const {
  pc::TextScreen screen = pc::displayedScreen(*machine);
  std::string text;
  for (int c = 0; c < screen.columns; ++c) {
    // The low byte of a cell is the character, the high byte its attribute.
    text += static_cast<char>(screen.cells[static_cast<size_t>((row - 1) * screen.columns + c)] & 0xFF);
  }
  // In a row of blanks find_last_not_of returns npos; adding 1 wraps it to 0 and the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace txdostest
