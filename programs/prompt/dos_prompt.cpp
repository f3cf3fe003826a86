#include "programs/prompt/dos_prompt.hpp"

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/prompt/command_line.hpp"
#include "programs/prompt/internal_commands.hpp"
#include "programs/prompt/program_file.hpp"
#include "programs/prompt/real_program_file.hpp"

namespace prompt {

namespace {

constexpr int kNotEnoughMemory = -8;  // what DOS's run gives for a program it cannot load

void Run(pc::Machine& machine, PromptSession& session, std::shared_ptr<pc::Program> program,
         const std::string& dosPath, const TypedCommand& command) {
  std::string tail = command.arguments.empty() ? "" : " " + command.arguments;
  if (machine.dos().run(std::move(program), dosPath, tail) == kNotEnoughMemory) {
    session.dos.write("Not enough memory\r\n");
  }
}

// A file without an identity block runs on the processor if it is a real program.
void RunRealProgram(pc::Machine& machine, PromptSession& session, const ProgramFile& file,
                    const TypedCommand& command) {
  RealProgramFile real = LoadRealProgramFile(machine, session.dos, file.dosPath);
  if (real.program) return Run(machine, session, real.program, file.dosPath, command);
  session.dos.write(real.refusal.empty() ? std::string("Bad command or file name\r\n") : real.refusal);
}

// A command that is no internal command names a program file.
void RunProgram(pc::Machine& machine, PromptSession& session, const TypedCommand& command) {
  ProgramFile file;
  int found = FindProgramFile(session.dos, command.word, file);
  if (found == kNotAProgram) return RunRealProgram(machine, session, file, command);
  if (found != kProgramFound) return session.dos.write("Bad command or file name\r\n");
  const ProgramMaker* make = session.registry.find(kinds::KindOfField(file.kindField));
  if (!make) return session.dos.write("Cannot run a " + file.kindName() + " program here\r\n");
  Run(machine, session, (*make)(file.nameField), file.dosPath, command);
}

// While the prompt runs, EXEC from a real program runs this system's
// programs as the prompt does; the finder before it comes back after.
class NativeProgramsForExec {
 public:
  NativeProgramsForExec(pc::Dos& dos, const ProgramRegistry& registry)
      : dos_(dos), before_(dos.setNativeProgramFinder([&registry](std::span<const uint8_t> file) {
          return FindNativeProgram(registry, file);
        })) {}
  ~NativeProgramsForExec() { dos_.setNativeProgramFinder(std::move(before_)); }
  NativeProgramsForExec(const NativeProgramsForExec&) = delete;
  NativeProgramsForExec& operator=(const NativeProgramsForExec&) = delete;

 private:
  pc::Dos& dos_;
  pc::NativeProgramFinder before_;
};

// "C:\>", or "C:\SUB>" in a folder.
std::string PromptText(DosServices& dos) {
  char letter = dos.currentDrive();
  std::string folder;
  if (dos.currentFolder(letter, folder) != 0) folder = std::string(1, letter) + ":\\";
  return folder + ">";
}

}  // namespace

int DosPrompt::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  DosServices dos(machine, process.dataSeg);
  PromptSession session{machine, dos, registry_};
  NativeProgramsForExec exec(machine.dos(), registry_);
  for (;;) {
    dos.write(PromptText(dos));
    TypedCommand command = ParseTypedCommand(dos.readLine());
    dos.write("\n");  // the line input went back to the start of the line
    if (command.word.empty()) continue;
    if (command.word == "EXIT") return 0;
    const InternalCommand* internal = FindInternalCommand(command.word);
    if (internal) {
      internal->run(session, command);
    } else {
      RunProgram(machine, session, command);
    }
    if (!internal || internal->blankLineAfter) dos.write("\r\n");
  }
}

}  // namespace prompt
