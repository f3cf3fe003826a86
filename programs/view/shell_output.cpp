#include "programs/view/shell_output.hpp"

#include <algorithm>
#include <string>

#include "pc/core/control_characters.hpp"
#include "programs/view/text_search.hpp"
#include "programs/view/txview.hpp"
#include "screen/program.hpp"

namespace view {

namespace {

// A screen's name and text as its screen shows them: a control character
// among them reaches the shell as the glyph the PC shows for it, but CR, LF
// and BS would move the shell's cursor instead, so that the file's text
// could overwrite a line or make one up; those are spelled out.
std::string AsShown(std::string_view text) {
  auto movesTheCursor = [](char c) { return c == '\r' || c == '\n' || c == '\b'; };
  if (std::none_of(text.begin(), text.end(), movesTheCursor)) return std::string(text);
  std::string shown;
  for (char c : text) shown += movesTheCursor(c) ? pc::spelledOut(static_cast<uint8_t>(c)) : std::string(1, c);
  return shown;
}

// Number right-aligned in 5 columns and the name padded to 16, for columns a
// reader (or cut and awk) can follow.
std::string Row(int screen, const std::string& name, const std::string& text) {
  std::string number = std::to_string(screen);
  std::string row = std::string(5 - std::min<size_t>(5, number.size()), ' ') + number + "  " + AsShown(name);
  row.resize(std::max<size_t>(row.size() + 2, 24), ' ');
  return row + AsShown(text);
}

}  // namespace

void ShellOutput::line(std::string_view text) {
  queue(text);
  flush();
}

void ShellOutput::queue(std::string_view text) {
  std::string shown = std::string(text.substr(0, capacity_ - 2u)) + "\r\n";
  if (pending_.size() + shown.size() > capacity_) flush();
  pending_ += shown;
}

void ShellOutput::flush() {
  if (!pending_.empty()) screen::WriteStandardOutput(machine_, buffer_, pending_);
  pending_.clear();
}

int ShellOutput::list(HelpCatalog& catalog) {
  for (int screen = 1; screen <= catalog.screenCount(); ++screen)
    queue(Row(screen, catalog.name(screen), catalog.firstTextLine(screen)));
  flush();
  return kExitFound;
}

// Each screen's line is written as the screen is searched: nothing is kept.
int ShellOutput::search(HelpCatalog& catalog, std::string_view phrase) {
  const std::string wanted = UpperCase(phrase);
  bool found = false;
  for (int screen = 1; screen <= catalog.screenCount(); ++screen) {
    std::optional<Match> m = SearchScreen(catalog, screen, wanted);
    if (!m) continue;
    queue(Row(m->screen, catalog.name(m->screen), m->text));
    found = true;
  }
  flush();
  if (found) return kExitFound;
  line("No screen holds \"" + pc::controlsSpelledOut(phrase) + "\".");
  return kExitNotFound;
}

}  // namespace view
