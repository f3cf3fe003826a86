#pragma once
// A scrolling list to choose a screen from, with type-to-find: the letters
// typed make a beginning that the bar moves to (the first entry whose key
// begins so, regardless of case); Backspace takes a letter back.
//   Up Down PgUp PgDn Home End   move the bar
//   Enter                        choose the entry
//   Esc                          back, nothing chosen
#include <string>
#include <string_view>
#include <vector>

#include "programs/view/view_screen.hpp"

namespace view {

struct ListEntry {
  int screen = 0;
  std::string key{};   // what type-to-find looks at
  std::string text{};  // the row as shown
};

// The screen of the entry chosen, or 0 after Esc.
int PickFromList(ViewScreen& screen, std::string_view title, const std::vector<ListEntry>& entries);

}  // namespace view
