/*
 * Composes each screen's lines in turn and keeps the first that holds the phrase, comparing
 * upper-cased copies so that the text returned keeps its own case.
 */
#include "programs/view/text_search.hpp"

namespace view {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::vector<Match> SearchScreens(const HelpCatalog& catalog, std::string_view phrase) {
  std::vector<Match> matches;
  if (phrase.empty()) return matches;
  const std::string wanted = UpperCase(phrase);
  for (int screen = 1; screen <= catalog.screenCount(); ++screen) {
    std::vector<std::string> lines = catalog.textLines(screen);
    for (size_t k = 0; k < lines.size(); ++k) {
      if (UpperCase(lines[k]).find(wanted) == std::string::npos) continue;
      // Never npos: trailing blanks are already cut, so a line that holds a non-empty phrase has a
      // non-blank character.
      size_t first = lines[k].find_first_not_of(' ');
      matches.push_back({screen, static_cast<int>(k + 1), lines[k].substr(first)});
      break;
    }
  }
  return matches;
}

}  // namespace view
