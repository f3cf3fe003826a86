#include "programs/prompt/dos_prompt.hpp"

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/prompt/command_line.hpp"
#include "programs/prompt/internal_commands.hpp"
#include "programs/prompt/program_file.hpp"

namespace prompt {

namespace {

constexpr int kNotEnoughMemory = -8;  // what DOS's run gives for a program it cannot load

// A command that is no internal command names a program file.
void RunProgram(pc::Machine& machine, PromptSession& session, const TypedCommand& command) {
  ProgramFile file;
  if (FindProgramFile(session.dos, command.word, file) != kProgramFound) {
    return session.dos.write("Bad command or file name\r\n");
  }
  const ProgramMaker* make = session.registry.find(kinds::KindOfField(file.kindField));
  if (!make) return session.dos.write("Cannot run a " + file.kindName() + " program here\r\n");
  std::string tail = command.arguments.empty() ? "" : " " + command.arguments;
  if (machine.dos().run((*make)(file.nameField), file.dosPath, tail) == kNotEnoughMemory) {
    session.dos.write("Not enough memory\r\n");
  }
}

}  // namespace

int DosPrompt::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  DosServices dos(machine, process.dataSeg);
  PromptSession session{machine, dos, registry_};
  for (;;) {
    dos.write(std::string(1, dos.currentDrive()) + ":\\>");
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
