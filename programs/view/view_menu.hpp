#pragma once
// TXVIEW's menu, shown each time the viewer routine returns:
//   1) Contents   screen 1 again
//   2) Index      every screen name in name-index order, its first line beside it
//   3) Search     the screens whose text holds a word or phrase
//   4) Quit
// An entry is chosen by its digit, its first letter, or the bar (Up, Down,
// Enter); q and Esc quit.
#include <string>
#include <string_view>

#include "programs/view/help_catalog.hpp"
#include "programs/view/view_screen.hpp"

namespace view {

// The screen to open next, or 0 to quit.
int NextScreen(ViewScreen& screen, HelpCatalog& catalog);

// Reads a word or phrase in a small window; empty after Esc, which the key
// line names with escapeWords ("Esc-Menu").
std::string AskPhrase(ViewScreen& screen, std::string_view escapeWords);
// Says in a small window that no screen holds the phrase, until a key.
void SayNothingFound(ViewScreen& screen, const std::string& phrase);

}  // namespace view
