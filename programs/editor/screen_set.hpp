#pragma once
// Changes to the set of screens: adding, duplicating, deleting, renaming and
// moving, each keeping every link's target on the screen it named. Screens
// are numbered from 1; each returns "" when done, or the words for why not.
#include <string>
#include <vector>

#include "programs/editor/help_document.hpp"

namespace editor {

// A link placed on a screen: which screen, which of its links.
struct PlacedLink {
  int screen = 0;
  int link = 0;  // index into that screen's links
};

std::string NameProblem(const std::vector<EditScreen>& screens, const std::string& name, int except = 0);
// A new, empty screen after screen `after` (0: first).
std::string AddScreen(std::vector<EditScreen>& screens, int after, const std::string& name);
std::string DuplicateScreen(std::vector<EditScreen>& screens, int screen, const std::string& name);
// Refused while links lead to the screen: they are listed in the words.
std::string DeleteScreen(std::vector<EditScreen>& screens, int screen);
std::string RenameScreen(std::vector<EditScreen>& screens, int screen, const std::string& name);
// Screen `from` goes to place `to`; the others close up.
std::string MoveScreen(std::vector<EditScreen>& screens, int from, int to);

std::vector<PlacedLink> LinksTo(const std::vector<EditScreen>& screens, int screen);
// The first screen from `start` on (wrapping) whose name begins with prefix; 0 for none.
int FindByName(const std::vector<EditScreen>& screens, const std::string& prefix, int start);
// The screen of that name, 0 for none.
int ScreenNamed(const std::vector<EditScreen>& screens, const std::string& name);
// The first line that is not blank, without its leading blanks.
std::string FirstLine(const EditScreen& screen);

}  // namespace editor
