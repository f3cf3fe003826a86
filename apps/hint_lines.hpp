#pragma once
// The words of the host's line below the PC screen (host/hint_line.hpp), one
// set per kind of program: the keys that move between links and follow
// them, and the keys that leave the program or end the run. The host puts
// the executable's name before them and shows them only where the terminal
// has a row to spare under the PC screen.
#include <string>
#include <vector>

#include "host/options.hpp"

namespace apps {

// TXEXE, TXEXEM and their bound copies.
inline std::string StandAloneViewerHint(bool mouse) {
  return std::string("Tab, Shift-Tab: links  ") + (mouse ? "Enter, click: follow" : "Enter: follow") +
         "  PgUp: back  Esc: leave";
}

// TXVIEW: Esc brings its menu between viewings, and Esc there quits.
inline std::string HelpFileViewerHint() {
  return "Tab, Shift-Tab: links  Enter: follow  PgUp: back  Esc: menu/quit";
}

// TXDOCS: the menu's choices, and the way back to it.
inline std::string ManualHint() { return "1: read  2: print  3: quit  Esc: back to the menu"; }

// TXEXAMPL: the viewer routine over its own screen.
inline std::string ExampleHint() { return "F1: the help over this screen  Esc: leave"; }

// The DOS prompt of txdos.
inline std::string PromptHint() { return "HELP: the commands  EXIT: end the run"; }

// A resident program: its hot key over the program in the foreground, then
// how the run ends: EXIT at the DOS prompt, or the end of --run's command.
// Empty without a hot key (nothing to pop up).
inline std::string ResidentHint(const std::string& hotKey, const std::string& whatItDoes, bool runsACommand) {
  if (hotKey.empty()) return {};
  return hotKey + ": " + whatItDoes + (runsACommand ? "" : "  EXIT: end the run");
}

// The host options the command line gives.
inline host::HostOptions GivenHostOptions(int argc, char** argv) {
  return host::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), {}).options;
}

// Whether the command line gives --run: the run then ends with that command,
// not at the DOS prompt.
inline bool RunsACommand(int argc, char** argv) { return !GivenHostOptions(argc, argv).run.empty(); }

}  // namespace apps
