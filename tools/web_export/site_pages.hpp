#pragma once
// The HTML around a screen's grid: a screen's page, the index page and the
// search index. Every address is relative, so the site works from the file
// system and from any web server; nothing is fetched from elsewhere.
#include <string>
#include <vector>

namespace webexport {

struct ListedScreen {
  int number = 0;
  std::string stem;       // its page: stem + ".html"
  std::string name;
  std::string firstLine;  // its first line that is not blank, without leading blanks
  std::vector<std::string> text;  // its text lines, for the search
};

// A screen's page: its grid, a link to the list of screens, a link to the
// next screen when auto linking leads on (nextStem not empty), the search box.
std::string ScreenPage(const std::string& name, const std::string& grid, const std::string& nextStem);

// index.html: screen 1's grid and the list of every screen by name.
std::string IndexPage(const std::string& name, const std::string& grid, const std::string& nextStem, const std::vector<ListedScreen>& screens);

// screens.js: TX_SCREENS, [stem, name, text lines] for each screen.
std::string SearchIndex(const std::vector<ListedScreen>& screens);

}  // namespace webexport
