/*
 * Runs the menu and the windows it leads to. NextScreen shows the menu until a screen is chosen or
 * the user quits; Index and Search gather list entries and leave the choice to PickFromList. A 0
 * from either of them means nothing was chosen and brings the menu back, while a 0 from NextScreen
 * itself means quit. AskPhrase and SayNothingFound also serve callers outside the menu, which is
 * why AskPhrase is told what to say of Esc.
 */
#include "programs/view/view_menu.hpp"

#include <array>
#include <string>
#include <vector>

#include "programs/view/pick_list.hpp"
#include "programs/view/text_search.hpp"
#include "screen/key_codes.hpp"

namespace view {

namespace {

enum class Choice { Contents, Index, Search, Quit };

struct MenuEntry {
  Choice choice;
  char digit;
  char letter;
  const char* text;
};

// In the order shown: the bar is an index into this table, and the arrow keys in ChooseFromMenu
// count on four entries.
constexpr std::array<MenuEntry, 4> kEntries{{
    {Choice::Contents, '1', 'C', "1) - Contents"},
    {Choice::Index, '2', 'I', "2) - Index"},
    {Choice::Search, '3', 'S', "3) - Search"},
    {Choice::Quit, '4', 'Q', "4) - Quit"},
}};

constexpr int kMenuTop = 7;
constexpr int kMenuLeft = 24;
constexpr int kMenuRight = 56;
constexpr int kEntryColumn = 30;
constexpr size_t kMaxPhrase = 40;

// Makes small letters match the capitals in kEntries; digits pass unchanged.
char Upper(screen::KeyCode key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key); }

void DrawMenu(ViewScreen& screen, int bar) {
  screen.drawBackground();
  screen.window(kMenuTop, kMenuLeft, kMenuTop + 10, kMenuRight);
  screen.writeAt(kMenuTop, kMenuLeft + 11, " TXVIEW ", kWindowColour);
  for (size_t k = 0; k < kEntries.size(); ++k) {
    std::string text = " " + std::string(kEntries[k].text);
    // One width for all entries, so that the bar is equally long on each.
    text.resize(18, ' ');
    int attribute = static_cast<int>(k) == bar ? kChosenColour : kWindowColour;
    // Every second row: the entries stand at 9, 11, 13 and 15 in a window from 7 to 17.
    screen.writeAt(kMenuTop + 2 + 2 * static_cast<int>(k), kEntryColumn - 1, text, attribute);
  }
  screen.keyLine("1-4 or C I S Q, \x18\x19 Enter-Choose   Esc or Q-Quit");
}

Choice ChooseFromMenu(ViewScreen& screen) {
  int bar = 0;
  for (;;) {
    DrawMenu(screen, bar);
    screen::KeyCode key = screen.waitKey();
    if (key == screen::kEsc) return Choice::Quit;
    if (key == screen::kEnter) return kEntries[static_cast<size_t>(bar)].choice;
    // Adding 3 goes one back without a negative remainder: from entry 0 the bar wraps to 3.
    if (key == screen::kUp) bar = (bar + 3) % 4;
    if (key == screen::kDown) bar = (bar + 1) % 4;
    for (const MenuEntry& entry : kEntries)
      if (Upper(key) == entry.digit || Upper(key) == entry.letter) return entry.choice;
  }
}

}  // namespace

std::string AskPhrase(ViewScreen& screen, std::string_view escapeWords) {
  std::string phrase;
  for (;;) {
    screen.window(10, 14, 14, 66);
    screen.writeAt(10, 16, " Search ", kWindowColour);
    screen.writeAt(12, 16, "Find: ", kWindowColour);
    std::string field = phrase;
    // One cell more than the longest phrase, so that after 40 letters the cursor, at column 62, is
    // still in the field. The blanks also wipe a letter taken back.
    field.resize(kMaxPhrase + 1, ' ');
    screen.writeAt(12, 22, field, kChosenColour);
    screen.keyLine("Type a word or phrase   Enter-Search   Backspace   " + std::string(escapeWords));
    screen.kit().MoveCursor(12, 22 + static_cast<int>(phrase.size()));
    screen::KeyCode key = screen.waitKey();
    if (key == screen::kEsc) return {};
    // Enter on an empty field is ignored, so an empty result means Esc and callers can test for
    // that alone.
    if (key == screen::kEnter && !phrase.empty()) return phrase;
    if (key == screen::kBackspace && !phrase.empty()) phrase.pop_back();
    // Takes the codes 32 to 126; once the phrase has 40 letters, further ones are dropped.
    if (key >= ' ' && key < 127 && phrase.size() < kMaxPhrase) phrase += static_cast<char>(key);
  }
}

void SayNothingFound(ViewScreen& screen, const std::string& phrase) {
  screen.window(10, 14, 14, 66);
  // Cut to end at column 64, short of the window's edge at 66. The words and quotes take 19 of the
  // 49 characters, so a phrase of more than 30 loses its end.
  screen.writeAt(12, 16, ("No screen holds \"" + phrase + "\".").substr(0, 49), kWindowColour);
  screen.keyLine("Press a key");
  screen.waitKey();
}

namespace {

// The name, padded for the column of the line beside it.
std::string NameAndLine(const std::string& name, const std::string& line) {
  std::string shown = name;
  // Lines start in one column while names have up to 18 letters; a longer name keeps two blanks,
  // so one of 19 takes 21 columns.
  shown.resize(std::max<size_t>(shown.size() + 2, 20), ' ');
  return shown + line;
}

// Each screen's name with its first line beside it.
int ShowIndex(ViewScreen& screen, HelpCatalog& catalog) {
  std::vector<ListEntry> entries;
  // The name and first line of each screen are read before the list appears; the bare name is the
  // key that type-to-find looks at.
  for (int n : catalog.nameOrder()) {
    std::string name = catalog.name(n);
    entries.push_back({n, name, NameAndLine(name, catalog.firstTextLine(n))});
  }
  return PickFromList(screen, "Index", entries);
}

int ShowSearch(ViewScreen& screen, HelpCatalog& catalog) {
  std::string phrase = AskPhrase(screen, "Esc-Menu");
  // Esc in the phrase window leads back to the menu, as does a search without a match.
  if (phrase.empty()) return 0;
  std::vector<Match> matches = SearchScreens(catalog, phrase);
  if (matches.empty()) {
    SayNothingFound(screen, phrase);
    return 0;
  }
  std::vector<ListEntry> entries;
  for (const Match& m : matches) {
    std::string name = catalog.name(m.screen);
    entries.push_back({m.screen, name, NameAndLine(name, m.text)});
  }
  // SearchScreens gives at most one match for a screen, so the number of matches is the number of
  // screens.
  std::string title = "Search: \"" + phrase + "\", " + std::to_string(matches.size()) + " screens";
  return PickFromList(screen, title, entries);
}

}  // namespace

int NextScreen(ViewScreen& screen, HelpCatalog& catalog) {
  for (;;) {
    int chosen = 0;
    switch (ChooseFromMenu(screen)) {
      // Contents is screen 1, which exists because OpenHelp refuses a file without screens.
      case Choice::Contents: return 1;
      case Choice::Index: chosen = ShowIndex(screen, catalog); break;
      case Choice::Search: chosen = ShowSearch(screen, catalog); break;
      case Choice::Quit: return 0;
    }
    if (chosen != 0) return chosen;
  }
}

}  // namespace view
