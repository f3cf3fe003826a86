#include "programs/prompt/dos_prompt.hpp"

#include <optional>

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "programs/prompt/carry_out.hpp"
#include "programs/prompt/environment.hpp"
#include "programs/prompt/program_file.hpp"
#include "programs/prompt/prompt_session.hpp"

namespace prompt {

namespace {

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

// The command of a tail "/C command", as COMMAND.COM takes it; none for any
// other tail.
std::optional<std::string> OneCommand(const std::string& tail) {
  size_t at = tail.find_first_not_of(' ');
  if (at == std::string::npos || tail.size() < at + 2 || tail[at] != '/' || (tail[at + 1] | 0x20) != 'c') {
    return std::nullopt;
  }
  return tail.substr(at + 2);
}

// The batch files started run to their end.
void FinishBatchFiles(PromptSession& session) {
  for (std::string line; !session.leaving && NextBatchLine(session, line);) CarryOutLine(session, line, false);
}

}  // namespace

int DosPrompt::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  DosServices dos(machine, process.dataSeg);
  PromptEnvironment environment(machine.memory(), dos, process.psp);
  PromptSession session{machine, dos, registry_, environment};
  NativeProgramsForExec exec(machine.dos(), registry_);
  if (std::optional<std::string> line = OneCommand(process.tail)) {
    session.blankLines = false;
    CarryOutLine(session, *line, false);
    bool refused = session.refused;
    FinishBatchFiles(session);
    return refused ? kRefusedExitCode : session.errorLevel;
  }
  while (!session.leaving) {
    std::string line;
    if (NextBatchLine(session, line)) {
      CarryOutLine(session, line, false);
      continue;
    }
    if (session.echo) dos.write(PromptText(dos));
    line = dos.readLine();
    bool typed = dos.lastLineTyped();
    dos.write("\n");  // the line input went back to the start of the line
    CarryOutLine(session, line, typed);
  }
  return 0;
}

}  // namespace prompt
