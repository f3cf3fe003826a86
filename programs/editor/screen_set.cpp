/*
 * Edits the list of screens while links, which hold plain screen numbers, keep leading to the same
 * screens. A screen's number is its index plus 1, so inserting, removing or moving one shifts the
 * numbers of others, and Retarget puts the links through the same shift. Checks come before the
 * first change, so a refusal leaves the list as it was. Callers must pass numbers of screens that
 * exist; only MoveScreen's `to` is checked here.
 */
#include "programs/editor/screen_set.hpp"

#include <utility>

namespace editor {

namespace {

constexpr size_t kLongestName = 60;  // what the name prompt holds

// Every link target becomes renumber(target).
template <typename Renumber>
void Retarget(std::vector<EditScreen>& screens, Renumber renumber) {
  for (EditScreen& screen : screens) {
    for (EditLink& link : screen.links) {
      // An empty slot leads nowhere, so its target is left alone.
      if (!link.empty) link.target = renumber(link.target);
    }
  }
}

}  // namespace

// `except` is the screen being renamed, which may keep its own name. The default 0 exempts none,
// as screens count from 1.
std::string NameProblem(const std::vector<EditScreen>& screens, const std::string& name, int except) {
  std::string upper = UpperName(name);
  if (upper.empty()) return "a screen needs a name";
  if (upper.size() > kLongestName) return "a name typed here has at most 60 characters";
  // ScreenNamed compares exactly and stored names are upper case, so the upper-cased form is
  // looked up.
  int same = ScreenNamed(screens, upper);
  if (same != 0 && same != except) return "screen " + std::to_string(same) + " has that name";
  return "";
}

std::string AddScreen(std::vector<EditScreen>& screens, int after, const std::string& name) {
  if (screens.size() >= kMostScreens) return "a help file holds at most 32767 screens";
  if (std::string problem = NameProblem(screens, name); !problem.empty()) return problem;
  // With after = 3, targets from 4 up grow by one; the new screen goes in at index 3 and so
  // becomes screen 4.
  Retarget(screens, [after](int t) { return t > after ? t + 1 : t; });
  screens.insert(screens.begin() + after, NewScreen(name));
  return "";
}

std::string DuplicateScreen(std::vector<EditScreen>& screens, int screen, const std::string& name) {
  if (screens.size() >= kMostScreens) return "a help file holds at most 32767 screens";
  if (std::string problem = NameProblem(screens, name); !problem.empty()) return problem;
  EditScreen copy = screens[static_cast<size_t>(screen - 1)];
  copy.name = UpperName(name);
  // The copy is not in the list yet, so its links get the same shift in the loop below. A link
  // from the screen to itself leads from the copy to the original.
  Retarget(screens, [screen](int t) { return t > screen ? t + 1 : t; });
  for (EditLink& link : copy.links) {
    if (link.target > screen) ++link.target;
  }
  screens.insert(screens.begin() + screen, std::move(copy));
  return "";
}

std::string DeleteScreen(std::vector<EditScreen>& screens, int screen) {
  if (screens.size() == 1) return "a help file keeps at least one screen";
  // Links on the screen itself count too. Once this list is empty no link holds the number, so the
  // renumbering after the erase has only higher targets to lower.
  std::vector<PlacedLink> links = LinksTo(screens, screen);
  if (!links.empty()) {
    std::string words = "links lead to it; give them another target first:";
    for (size_t k = 0; k < links.size() && k < 4; ++k) words += " " + screens[static_cast<size_t>(links[k].screen - 1)].name;
    if (links.size() > 4) words += " and " + std::to_string(links.size() - 4) + " more";
    return words;
  }
  screens.erase(screens.begin() + (screen - 1));
  Retarget(screens, [screen](int t) { return t > screen ? t - 1 : t; });
  return "";
}

std::string RenameScreen(std::vector<EditScreen>& screens, int screen, const std::string& name) {
  if (std::string problem = NameProblem(screens, name, screen); !problem.empty()) return problem;
  screens[static_cast<size_t>(screen - 1)].name = UpperName(name);
  return "";
}

std::string MoveScreen(std::vector<EditScreen>& screens, int from, int to) {
  if (to < 1 || to > static_cast<int>(screens.size())) return "no place there";
  if (from == to) return "";
  EditScreen moved = std::move(screens[static_cast<size_t>(from - 1)]);
  screens.erase(screens.begin() + (from - 1));
  // `to` is the place in the finished order, so the index is right without adjustment once the
  // screen has been taken out.
  screens.insert(screens.begin() + (to - 1), std::move(moved));
  // Moving 2 to 5 turns target 2 into 5 and targets 3, 4, 5 into 2, 3, 4. Moving 5 to 2 turns 5
  // into 2 and 2, 3, 4 into 3, 4, 5. Targets outside the range stay.
  Retarget(screens, [from, to](int t) {
    if (t == from) return to;
    if (from < to && t > from && t <= to) return t - 1;
    if (to < from && t >= to && t < from) return t + 1;
    return t;
  });
  return "";
}

std::vector<PlacedLink> LinksTo(const std::vector<EditScreen>& screens, int screen) {
  std::vector<PlacedLink> found;
  for (size_t s = 0; s < screens.size(); ++s) {
    for (size_t k = 0; k < screens[s].links.size(); ++k) {
      if (!screens[s].links[k].empty && screens[s].links[k].target == screen) found.push_back({static_cast<int>(s + 1), static_cast<int>(k)});
    }
  }
  return found;
}

int FindByName(const std::vector<EditScreen>& screens, const std::string& prefix, int start) {
  std::string upper = UpperName(prefix);
  int count = static_cast<int>(screens.size());
  for (int k = 0; k < count; ++k) {
    // With start 3 and five screens the order is 3, 4, 5, 1, 2. An empty list never gets here, so
    // count is not 0 in the remainder.
    int screen = (start - 1 + k) % count + 1;
    if (screens[static_cast<size_t>(screen - 1)].name.starts_with(upper)) return screen;
  }
  return 0;
}

int ScreenNamed(const std::vector<EditScreen>& screens, const std::string& name) {
  for (size_t s = 0; s < screens.size(); ++s) {
    if (screens[s].name == name) return static_cast<int>(s + 1);
  }
  return 0;
}

std::string FirstLine(const EditScreen& screen) {
  for (const std::string& line : screen.lines) {
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
  }
  return "";
}

}  // namespace editor
