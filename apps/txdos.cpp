// The txdos executable: the DOS prompt in the emulated PC, where programs
// run one after another and resident ones stay. Given a program,
//   txdos [HOST OPTIONS] PROGRAM [ARGUMENTS]
// it runs that one program (a .COM, an .EXE or a program of this system) as
// "COMMAND /C" runs one, and ends with its exit code. A PROGRAM that is a
// Linux file is named to DOS by its path on C: (the current directory), or,
// outside it, on drive P:, its folder mounted read-only; any other PROGRAM
// is a command word as typed at the prompt.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/dos_names.hpp"
#include "host/run_program.hpp"

namespace {

namespace fs = std::filesystem;

constexpr char kProgramDrive = 'P';

std::string About() {
  return "TXDOS, the DOS prompt of the emulated PC: programs run one after another and\n"
         "resident ones stay, so that their hot keys pop up over what runs next.\n"
         "  txdos [HOST OPTIONS] PROGRAM [ARGUMENTS]   runs one DOS program (.COM, .EXE\n"
         "  or one of this system's) and ends with its exit code.\n"
         "Commands: CD [folder]  CLS  DIR [files]  ECHO [text|ON|OFF]  EXIT  HELP  MEM\n"
         "PATH [folders]  SET [NAME=value]  TYPE file  VER, A: to Z: to change drives,\n"
         "LINUX [command] for a Linux command (alone: a shell); > >> < and | redirect;\n"
         ".BAT files run with ECHO, REM, PAUSE, GOTO, IF, SHIFT, CALL and %0-%9, %NAME%.\n"
         "HELP at the prompt lists them with the programs. A program is looked for in\n"
         "the current folder, then along PATH, then on drive T:. EXIT ends the run.\n";
}

// The command word for PROGRAM; mounts its folder when it is outside C:.
std::string ProgramWord(host::CommandLine& line, const std::string& program) {
  std::error_code ec;
  fs::path file = fs::absolute(program, ec);
  if (!fs::is_regular_file(file, ec)) return program;
  if (std::optional<std::string> onC = host::dosPathBelow(fs::current_path(ec), file)) return "C:\\" + *onC;
  line.error = host::mountAhead(line.options, {kProgramDrive, file.parent_path().string(), true});
  return std::string{kProgramDrive, ':', '\\'} + host::dosNameInFolder(file);
}

}  // namespace

// With the x86 processor, so that real DOS programs run at the prompt.
int main(int argc, char** argv) {
  host::HostOptions options = apps::PromptHostOptions();
  options.hint = apps::PromptHint();
  host::CommandLine line = host::readCommandLine(argc, argv, options);
  if (line.options.help) std::fputs((About() + "\n").c_str(), stdout);  // ahead of the host options
  if (line.error.empty() && !line.programArguments.empty()) {
    std::vector<std::string> tail{"/C", ProgramWord(line, line.programArguments[0])};
    tail.insert(tail.end(), line.programArguments.begin() + 1, line.programArguments.end());
    line.programArguments = std::move(tail);
  }
  return host::runProgram(argv[0], std::move(line), apps::DosPromptFactory());
}
