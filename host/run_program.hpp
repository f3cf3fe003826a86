#pragma once
// The host of every deliverable: main() of each executable calls runProgram.
//
//   int main(int argc, char** argv) {
//     return host::runProgram(argc, argv, [] { return std::make_shared<TxExe>(); });
//   }
//
// It reads the host options (see options.hpp), boots the PC, mounts the
// current directory as drive C: (the default drive), the executable's own
// folder as drive T: (read-only) and the --drive folders, and runs the
// program as T:\NAME with the rest of the command line as its tail: in the
// terminal, or headless with --keys/--dump.
// A resident program that stays resident goes on into afterResident (the DOS
// prompt) in the same machine, when one is given.
#include <functional>
#include <memory>

#include "host/options.hpp"
#include "pc/dos/program.hpp"

namespace host {

using ProgramFactory = std::function<std::shared_ptr<pc::Program>()>;
// The factory of a program that may run a Linux program as the foreground
// (the DOS prompt): it is given the terminal host that one shows in, null
// when the run is headless.
using ForegroundFactory = std::function<std::shared_ptr<pc::Program>(ChildScreenHost* screenHost)>;

// Exit statuses besides the program's own exit code.
constexpr int kExitFault = 1;          // the machine stopped on a fault, or the host failed
constexpr int kExitUsage = 2;          // a command line the host cannot use
constexpr int kExitScriptUsedUp = 3;   // the key script was used up while a program waited

int runProgram(int argc, char** argv, ForegroundFactory make, HostOptions defaults = {},
               ForegroundFactory afterResident = {});
int runProgram(int argc, char** argv, ProgramFactory make, HostOptions defaults = {},
               ForegroundFactory afterResident = {});

// The command line as runProgram reads it: the arguments after argv[0], on
// top of the executable's defaults.
CommandLine readCommandLine(int argc, char** argv, const HostOptions& defaults = {});

// runProgram for a command line the executable has read already, because it
// needs the options before the run (its hint line, its own --help text, a
// tail of its own making); executable is argv[0]. The line is read only once.
int runProgram(const char* executable, CommandLine line, ForegroundFactory make, ForegroundFactory afterResident = {});
int runProgram(const char* executable, CommandLine line, ProgramFactory make, ForegroundFactory afterResident = {});

}  // namespace host
