#pragma once
// What TXVIEW does between two viewings, by the key that ended the first:
// F1 or ? the keys window, / a search for a word from the screen shown, n or
// F3 the next screen that holds it, Esc the menu. The viewing that follows
// marks the word on the screen the search found.
#include <array>
#include <string>

#include "programs/view/help_catalog.hpp"
#include "programs/view/view_screen.hpp"
#include "screen/key_codes.hpp"
#include "viewer/view_routine.hpp"

namespace view {

// The keys that end a viewing for TXVIEW besides Esc; letters as capitals.
inline constexpr std::array<screen::KeyCode, 5> kReaderKeys{screen::kF1, '?', '/', 'N', screen::kF3};

// What goes on from one viewing to the next: the word searched for and the
// screen where it was found last (0: none), the link to select first and
// the history of screens left. A screen chosen from the menu starts afresh.
struct Reading {
  std::string word{};
  int foundOn = 0;
  int16_t selected = 1;
  viewer::History history{};
};

// The screen to view next, or 0 to quit, after the viewing that `ended`
// tells of.
int AfterViewing(ViewScreen& screen, HelpCatalog& catalog, const viewer::ReaderKeys& ended, Reading& reading);

}  // namespace view
