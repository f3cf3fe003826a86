#include "programs/prompt/dos_prompt.hpp"

#include <optional>

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/error_codes.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/prompt/command_line.hpp"
#include "programs/prompt/internal_commands.hpp"
#include "programs/prompt/program_file.hpp"

namespace prompt {

namespace {

// What the prompt says when EXEC refuses the file: too little memory, a
// broken EXE header, a .COM image larger than its segment; any other error
// (the file unreadable, or a DOS that runs no real programs) leaves no program.
std::string Refusal(uint16_t error, const ProgramFile& file) {
  if (error == pc::kInsufficientMemory) return "Not enough memory\r\n";
  if (error == pc::kInvalidFormat) return file.exeSignature ? "Error in EXE file\r\n" : "Program too big to fit in memory\r\n";
  return "Bad command or file name\r\n";
}

// The program file runs as a DOS shell runs one: through EXEC, with the
// command's arguments as its tail.
void Execute(PromptSession& session, const ProgramFile& file, const TypedCommand& command) {
  std::string tail = command.arguments.empty() ? "" : " " + command.arguments;
  if (uint16_t error = session.dos.execute(file.dosPath, tail)) {
    session.dos.write(Refusal(error, file));
    session.refused = true;
  }
}

void Refuse(PromptSession& session, const std::string& message) {
  session.dos.write(message);
  session.refused = true;
}

bool EndsWithCom(const std::string& path) { return path.ends_with(".COM"); }

// A command that is no internal command names a program file: one of this
// system's programs by its identity block, or a real program, an MZ .EXE by
// its signature or a .COM by its extension.
void RunProgram(PromptSession& session, const TypedCommand& command) {
  ProgramFile file;
  int found = FindProgramFile(session.dos, command.word, file);
  if (found == kNoProgramFile) return Refuse(session, "Bad command or file name\r\n");
  if (found == kNotAProgram && !file.exeSignature && !EndsWithCom(file.dosPath)) {
    return Refuse(session, "Bad command or file name\r\n");
  }
  if (found == kProgramFound && !session.registry.find(kinds::KindOfField(file.kindField))) {
    return Refuse(session, "Cannot run a " + file.kindName() + " program here\r\n");
  }
  Execute(session, file, command);
}

// While the prompt runs, EXEC (the prompt's own, or a real program's) runs
// this system's programs by the makers of the prompt's registry; the finder
// before it comes back after.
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

// Carries out a command other than EXIT; whether the prompt leaves a blank
// line after it.
bool CarryOut(PromptSession& session, const TypedCommand& command) {
  session.refused = false;
  const InternalCommand* internal = FindInternalCommand(command.word);
  if (internal) {
    internal->run(session, command);
  } else {
    RunProgram(session, command);
  }
  return !internal || internal->blankLineAfter;
}

// The command of a tail "/C command", as COMMAND.COM takes it; none for any
// other tail.
std::optional<std::string> OneCommand(const std::string& tail) {
  size_t at = tail.find_first_not_of(' ');
  if (at == std::string::npos || tail.size() < at + 2 || tail[at] != '/' || (tail[at + 1] | 0x20) != 'c') {
    return std::nullopt;
  }
  return tail.substr(at + 2);
}

}  // namespace

int DosPrompt::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  DosServices dos(machine, process.dataSeg);
  PromptSession session{machine, dos, registry_};
  NativeProgramsForExec exec(machine.dos(), registry_);
  if (std::optional<std::string> line = OneCommand(process.tail)) {
    TypedCommand command = ParseTypedCommand(*line);
    if (command.word.empty() || command.word == "EXIT") return 0;
    CarryOut(session, command);
    return session.refused ? kRefusedExitCode : dos.childExitCode();
  }
  for (;;) {
    dos.write(PromptText(dos));
    TypedCommand command = ParseTypedCommand(dos.readLine());
    command.typed = dos.lastLineTyped();
    dos.write("\n");  // the line input went back to the start of the line
    if (command.word.empty()) continue;
    if (command.word == "EXIT") return 0;
    if (CarryOut(session, command)) dos.write("\r\n");
  }
}

}  // namespace prompt
