#pragma once
// Searching every screen's text for a word or phrase, and finding a name's
// beginning in the index: both ignore the case of the letters a to z.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/view/help_catalog.hpp"

namespace view {

struct Match {
  int screen = 0;
  int line = 0;        // from 1
  std::string text{};  // the line, without leading blanks
};

// The first line of the screen that holds `upperPhrase` (upper-cased, not
// empty), if one does. A phrase broken across two lines is not found.
std::optional<Match> SearchScreen(HelpCatalog& catalog, int screen, std::string_view upperPhrase);

// The first line of each screen that holds `phrase`, screens in number order;
// nothing for an empty phrase.
std::vector<Match> SearchScreens(HelpCatalog& catalog, std::string_view phrase);

// The first screen from `from` on that holds `phrase`, going on at screen 1
// after the last and ending before `from`; 0 when none does.
int NextScreenHolding(HelpCatalog& catalog, int from, std::string_view phrase);

// a to z as A to Z, every other byte as it is.
std::string UpperCase(std::string_view text);

}  // namespace view
