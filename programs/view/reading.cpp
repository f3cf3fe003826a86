#include "programs/view/reading.hpp"

#include "programs/view/keys_window.hpp"
#include "programs/view/text_search.hpp"
#include "programs/view/view_menu.hpp"
#include "viewer/viewer_core.hpp"

namespace view {

namespace {

bool IsNext(screen::KeyCode key) { return key == 'N' || key == screen::kF3; }

// The next screen holding the word from `from` on, the screen shown going
// into the history as a link followed does; the screen shown again when
// none holds it.
int Find(ViewScreen& screen, HelpCatalog& catalog, int from, const viewer::ReaderKeys& ended, Reading& reading) {
  int found = NextScreenHolding(catalog, from, reading.word);
  reading.foundOn = found;
  if (found == 0) {
    SayNothingFound(screen, reading.word);
    return ended.lastScreen;
  }
  if (found != ended.lastScreen) {
    viewer::PushHistory(reading.history, {ended.lastScreen, ended.selected});
    reading.selected = 1;
  }
  return found;
}

}  // namespace

int AfterViewing(ViewScreen& screen, HelpCatalog& catalog, const viewer::ReaderKeys& ended, Reading& reading) {
  const screen::KeyCode key = ended.leftBy;
  reading.selected = ended.selected;
  reading.history = ended.history;
  if (key == screen::kF1 || key == '?') {
    ShowKeys(screen);
    return ended.lastScreen;
  }
  if (key == '/' || (IsNext(key) && reading.word.empty())) {
    std::string word = AskPhrase(screen, "Esc-Back");
    if (word.empty()) return ended.lastScreen;
    reading.word = word;
    return Find(screen, catalog, ended.lastScreen, ended, reading);
  }
  if (IsNext(key)) return Find(screen, catalog, ended.lastScreen + 1, ended, reading);
  reading = Reading{.word = reading.word};
  return NextScreen(screen, catalog);
}

}  // namespace view
