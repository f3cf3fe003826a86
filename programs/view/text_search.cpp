/*
 * Finds a phrase regardless of case by upper-casing both sides and comparing them as plain text.
 * The functions that go through many screens upper-case the phrase once and hand it to
 * SearchScreen, which upper-cases the lines as they come and stops at the first that matches.
 */
#include "programs/view/text_search.hpp"

#include <algorithm>

namespace view {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::optional<Match> SearchScreen(HelpCatalog& catalog, int screen, std::string_view upperPhrase) {
  std::string upper;  // each line upper-cased in turn, in the same room
  auto holds = [&](std::string_view line) {
    upper.resize(line.size());
    std::transform(line.begin(), line.end(), upper.begin(), [](char c) {
      // The cast turns a byte below 'a' into a large value, so that one comparison tests both
      // ends: 'A' gives 224 and is left alone.
      const bool small = static_cast<unsigned char>(c - 'a') < 26;
      return static_cast<char>(c - (small ? 'a' - 'A' : 0));
    });
    return upper.find(upperPhrase) != std::string::npos;
  };
  auto found = catalog.firstLineWhere(screen, holds);
  if (!found) return std::nullopt;
  // Trailing blanks are cut, so a line that holds a phrase has a character that is not blank; an
  // empty phrase could match an empty line, and substr would then throw.
  return Match{screen, found->first, found->second.substr(found->second.find_first_not_of(' '))};
}

int NextScreenHolding(HelpCatalog& catalog, int from, std::string_view phrase) {
  const int count = catalog.screenCount();
  if (phrase.empty() || count == 0) return 0;
  const std::string wanted = UpperCase(phrase);
  for (int k = 0; k < count; ++k) {
    // from may be one past the last screen: with 5 screens, 6 starts at screen 1 and the last one
    // tried is 5.
    int screen = (from - 1 + k) % count + 1;
    if (SearchScreen(catalog, screen, wanted)) return screen;
  }
  return 0;
}

std::vector<Match> SearchScreens(HelpCatalog& catalog, std::string_view phrase) {
  std::vector<Match> matches;
  if (phrase.empty()) return matches;
  const std::string wanted = UpperCase(phrase);
  for (int screen = 1; screen <= catalog.screenCount(); ++screen)
    if (std::optional<Match> found = SearchScreen(catalog, screen, wanted)) matches.push_back(std::move(*found));
  return matches;
}

}  // namespace view
