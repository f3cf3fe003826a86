/*
 * Shows a framed list and reads keys until an entry is chosen or Esc is pressed. ListState::run
 * draws the whole list before each key, sends the movement keys to move and all others to typed,
 * which also ends in move when it finds an entry. chosen_ and first_ count entries from 0 and
 * change only in move, which keeps the bar within the rows shown.
 */
#include "programs/view/pick_list.hpp"

#include <algorithm>

#include "programs/view/text_search.hpp"
#include "screen/key_codes.hpp"

namespace view {

namespace {

constexpr int kTop = 3;
constexpr int kBottom = 22;
constexpr int kLeft = 4;
constexpr int kRight = 77;
// The frame takes one row and one column on each side, which leaves 18 rows of 72 columns.
constexpr int kRows = kBottom - kTop - 1;
constexpr int kWidth = kRight - kLeft - 1;
constexpr size_t kMaxFind = 30;

std::string Row(std::string_view text) {
  // One blank in front and at most 70 characters of text; filling up to 72 makes the bar colour
  // the full row.
  std::string row = " " + std::string(text.substr(0, kWidth - 2));
  row.resize(kWidth, ' ');
  return row;
}

// The first entry at or after `from` whose key begins with `find`; -1 if none.
int Found(const std::vector<ListEntry>& entries, const std::string& find) {
  // An empty find fits the first entry, so taking back the last letter sends the bar to the top.
  for (size_t k = 0; k < entries.size(); ++k)
    if (UpperCase(entries[k].key).starts_with(find)) return static_cast<int>(k);
  return -1;
}

// Keeps references to the screen and the entries, which must outlive it. The entries must not be
// empty: move would clamp to a range ending at -1, and Enter would read a missing entry.
class ListState {
 public:
  ListState(ViewScreen& screen, std::string_view title, const std::vector<ListEntry>& entries)
      : screen_(screen), title_(title), entries_(entries) {}

  int run();

 private:
  void draw();
  void move(int to);
  bool typed(screen::KeyCode key);

  ViewScreen& screen_;
  std::string title_;
  const std::vector<ListEntry>& entries_;
  int chosen_ = 0;
  int first_ = 0;  // the entry on the list's top row
  std::string find_;
};

void ListState::draw() {
  screen_.window(kTop, kLeft, kBottom, kRight);
  screen_.writeAt(kTop, kLeft + 2, " " + title_ + " ", kWindowColour);
  for (int row = 0; row < kRows; ++row) {
    size_t k = static_cast<size_t>(first_ + row);
    if (k >= entries_.size()) break;
    int attribute = static_cast<int>(k) == chosen_ ? kChosenColour : kWindowColour;
    screen_.writeAt(kTop + 1 + row, kLeft + 1, Row(entries_[k].text), attribute);
  }
  std::string place = " " + std::to_string(chosen_ + 1) + " of " + std::to_string(entries_.size()) + " ";
  // The text ends two columns inside the right border: " 5 of 120 " has 10 characters and fills
  // columns 66 to 75.
  screen_.writeAt(kBottom, kRight - 1 - static_cast<int>(place.size()), place, kWindowColour);
  if (!find_.empty()) screen_.writeAt(kBottom, kLeft + 2, " Find: " + find_ + " ", kWindowColour);
  screen_.keyLine("Enter-View  Type letters to find  \x18\x19 PgUp PgDn Home End  Esc-Menu");
}

void ListState::move(int to) {
  int last = static_cast<int>(entries_.size()) - 1;
  chosen_ = std::clamp(to, 0, last);
  if (chosen_ < first_) first_ = chosen_;
  // Scrolls just far enough to put the bar on the bottom row: moving to entry 20 with first_ at 0
  // makes first_ 3, and rows 3 to 20 show.
  if (chosen_ >= first_ + kRows) first_ = chosen_ - kRows + 1;
}

bool ListState::typed(screen::KeyCode key) {
  if (key == screen::kBackspace) {
    if (find_.empty()) return false;
    find_.pop_back();
  } else if (key >= ' ' && key < 127 && find_.size() < kMaxFind) {
    // Letters are raised to capitals because Found compares with upper-cased keys.
    find_ += static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  } else {
    return false;
  }
  int found = Found(entries_, find_);
  // A letter without a match is taken back, so a find_ that is kept has a match, and so has the
  // shorter one after Backspace.
  if (found >= 0) {
    move(found);
  } else if (key != screen::kBackspace) {
    find_.pop_back();  // nothing begins so: the letter is not taken
  }
  return true;
}

int ListState::run() {
  for (;;) {
    draw();
    screen::KeyCode key = screen_.waitKey();
    switch (key) {
      case screen::kEsc: return 0;
      case screen::kEnter: return entries_[static_cast<size_t>(chosen_)].screen;
      case screen::kUp: move(chosen_ - 1); break;
      case screen::kDown: move(chosen_ + 1); break;
      case screen::kPgUp: move(chosen_ - kRows); break;
      case screen::kPgDn: move(chosen_ + kRows); break;
      case screen::kHome: move(0); break;
      case screen::kEnd: move(static_cast<int>(entries_.size()) - 1); break;
      // Moving the bar leaves find_ as it is, so the next letter typed adds to the old beginning.
      default: typed(key); break;
    }
  }
}

}  // namespace

int PickFromList(ViewScreen& screen, std::string_view title, const std::vector<ListEntry>& entries) {
  if (entries.empty()) return 0;
  ListState list(screen, title, entries);
  return list.run();
}

}  // namespace view
