// TXSAVE as a Linux executable: the program in the emulated PC.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "host/run_program.hpp"
#include "programs/capture/txsave.hpp"

namespace {

std::string About() {
  return "TXSAVE, the screen capture utility.\n"
         "Stays resident and, on its hot key, asks in a window over the top rows for a\n"
         "file name and saves the text screen of the program underneath to it (a .BLD\n"
         "screen image); the run goes on at the DOS prompt (or in --run's command).\n"
         "Hot key: Ctrl-PrtSc; in a terminal, which sends F12 for PrtSc, Ctrl-F12; in a\n"
         "key script, C-PrtSc.\n"
         "DOS arguments: /U  remove the resident copy (at the DOS prompt of the run\n"
         "that made it resident).\n"
         "Keys in the window: the file name, Enter saves, Esc gives the screen back.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Once resident, the run goes on at the DOS prompt, where the hot key
  // works; a terminal sends F12 for the PC's PrtSc key.
  host::CommandLine line = host::readCommandLine(argc, argv, apps::PromptHostOptions());
  if (line.options.help) std::fputs((About() + "\n").c_str(), stdout);  // ahead of the host options
  line.options.hint = apps::ResidentHint("Ctrl-F12 (Ctrl-PrtSc)", "save the screen to a file", !line.options.run.empty());
  return host::runProgram(argv[0], std::move(line), [](host::ChildScreenHost* screenHost) {
    return std::make_shared<capture::TxSave>(screenHost ? capture::kTerminalHotKeyWords : capture::kHotKeyWords);
  }, apps::DosPromptFactory());
}
