#pragma once
// The words of the host's line below the PC screen (host/paint/hint_line.hpp), one
// set per kind of program: the keys that move between links and follow
// them, and the keys that leave the program or end the run; the viewers'
// come from the viewer's key table (viewer/viewer_keys.hpp). The host puts
// the executable's name before them and shows them only where the terminal
// has a row to spare under the PC screen.
#include <string>
#include <vector>

#include "viewer/viewer_keys.hpp"

namespace apps {

// The keys of a shown help screen as the viewer's key table names them, keys
// with the same words together: "Tab, Shift-Tab: links  Enter: follow ...".
// clicks: a click follows a link as Enter does; leaveWords: what leaving the
// screen leads to in this program, in place of the table's words.
inline std::string ViewerKeysHint(bool clicks, const char* leaveWords = nullptr) {
  struct Group {
    std::string names;
    std::string words;
    viewer::KeyAction action;
  };
  std::vector<Group> groups;
  for (const viewer::ViewerKey& key : viewer::kViewerKeys) {
    if (key.hintName == nullptr) continue;
    if (!groups.empty() && groups.back().words == key.hintWords) {
      groups.back().names += std::string(", ") + key.hintName;
    } else {
      groups.push_back({key.hintName, key.hintWords, key.action});
    }
  }
  std::string hint;
  for (Group& group : groups) {
    if (clicks && group.action == viewer::KeyAction::FollowLink) group.names += ", click";
    if (leaveWords != nullptr && group.action == viewer::KeyAction::Leave) group.words = leaveWords;
    hint += (hint.empty() ? "" : "  ") + group.names + ": " + group.words;
  }
  return hint;
}

// TXEXE, TXEXEM and their bound copies.
inline std::string StandAloneViewerHint(bool mouse) { return ViewerKeysHint(mouse); }

// TXVIEW: Esc brings its menu between viewings (Esc there quits); F1 its keys.
inline std::string HelpFileViewerHint() { return ViewerKeysHint(false, "menu") + "  F1: keys"; }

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

}  // namespace apps
