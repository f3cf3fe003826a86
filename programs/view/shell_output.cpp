/*
 * Prints catalogue screens as one line each, with number, name and text in columns. Both list and
 * search write through line and return the exit code, so a caller can tell a hit from a miss
 * without reading the output.
 */
#include "programs/view/shell_output.hpp"

#include <string>

#include "programs/view/text_search.hpp"
#include "programs/view/txview.hpp"
#include "screen/program.hpp"

namespace view {

namespace {

// Number right-aligned in 5 columns and the name padded to 16, for columns a
// reader (or cut and awk) can follow.
std::string Row(int screen, const std::string& name, const std::string& text) {
  std::string number = std::to_string(screen);
  std::string row = std::string(5 - std::min<size_t>(5, number.size()), ' ') + number + "  " + name;
  // Screen 7 named MAIN takes 11 characters and is filled up to 24. A name too long for that
  // pushes the text right but keeps two blanks before it.
  row.resize(std::max<size_t>(row.size() + 2, 24), ' ');
  return row + text;
}

}  // namespace

void ShellOutput::line(std::string_view text) { screen::WriteStandardOutputLine(machine_, buffer_, capacity_, text); }

int ShellOutput::list(const HelpCatalog& catalog) {
  for (int screen = 1; screen <= catalog.screenCount(); ++screen)
    line(Row(screen, catalog.name(screen), catalog.firstTextLine(screen)));
  return kExitFound;
}

int ShellOutput::search(const HelpCatalog& catalog, std::string_view phrase) {
  std::vector<Match> matches = SearchScreens(catalog, phrase);
  for (const Match& m : matches) line(Row(m.screen, catalog.name(m.screen), m.text));
  if (!matches.empty()) return kExitFound;
  line("No screen holds \"" + std::string(phrase) + "\".");
  return kExitNotFound;
}

}  // namespace view
