// The keys of the window mode, the colour picker and the screen list, and
// the making and following of links.
#include <algorithm>

#include "pc/keyboard/keys.hpp"
#include "programs/editor/editor.hpp"
#include "programs/editor/editor_layout.hpp"
#include "programs/editor/screen_set.hpp"

namespace editor {

namespace keys = pc::keys;

namespace {

}  // namespace

// Arrows move the window, Shift with them sizes it; B, S and A change the
// box, the shadow and auto linking.
void Editor::windowKey(const EditorKey& k) {
  // At most one of the two becomes nonzero, so one key moves or sizes the window by a single row
  // or column.
  int rows = 0, columns = 0;
  if (k.scan == keys::kUp) rows = -1;
  else if (k.scan == keys::kDown) rows = 1;
  else if (k.scan == keys::kLeft) columns = -1;
  else if (k.scan == keys::kRight) columns = 1;
  // A keypad key that gives a digit counts as an arrow only with Shift held; a plain '8' on the Up
  // key moves nothing.
  bool arrow = (rows != 0 || columns != 0) && (k.extended() || k.shift());
  // Clearing bit 20h folds lower case to upper, 'b' (62h) to 'B' (42h). It alters other characters
  // too, so the tests below also ask for text().
  char letter = static_cast<char>(k.character & ~0x20);
  if (arrow && k.shift()) {
    changeScreen([&](EditScreen& s) { return ResizeWindow(s, rows, columns); });
  } else if (arrow) {
    changeScreen([&](EditScreen& s) { return MoveWindow(s, rows, columns); });
  } else if (k.text() && letter == 'B') {
    changeScreen(NextBoxType);
  } else if (k.text() && letter == 'S') {
    changeScreen(ToggleShadow);
  } else if (k.text() && letter == 'A') {
    changeScreen([](EditScreen& s) {
      ToggleAutoLink(s);
      return std::string();
    });
  } else if (k.scan == keys::kEsc || (k.scan == keys::kEnter && k.character == '\r')) {
    mode_ = Mode::Text;
  }
  // Runs after every key, as a window made smaller can leave the cursor's place outside it.
  keepPlaceInside();
}

// Arrows walk the 16 x 8 swatches, Tab takes the next of the three colours,
// Enter gives the window the colour picked.
void Editor::colourKey(const EditorKey& k) {
  // The colour is packed as in a text attribute: foreground in bits 0 to 3, background in bits 4
  // to 6. 31 (1Fh) is foreground 15 on background 1.
  int foreground = colourPicked_ & 15, background = colourPicked_ >> 4 & 7;
  // Adding 15 modulo 16 steps back by one without going negative: 0 becomes 15, 5 becomes 4. The 7
  // modulo 8 for the background does the same.
  if (k.is(keys::kLeft)) foreground = (foreground + 15) % 16;
  else if (k.is(keys::kRight)) foreground = (foreground + 1) % 16;
  else if (k.is(keys::kUp)) background = (background + 7) % 8;
  else if (k.is(keys::kDown)) background = (background + 1) % 8;
  colourPicked_ = background << 4 | foreground;
  if (k.scan == keys::kTab && k.character == '\t') {
    colourEdited_ = colourEdited_ == WindowColour::Box ? WindowColour::Text
                    : colourEdited_ == WindowColour::Text ? WindowColour::Link : WindowColour::Box;
    // The swatch jumps to the present colour of the part now edited, so a pick not confirmed with
    // Enter is dropped by Tab.
    colourPicked_ = ColourOf(screen(), colourEdited_);
  } else if (k.scan == keys::kEnter && k.character == '\r') {
    changeScreen([this](EditScreen& s) { return SetColour(s, colourEdited_, colourPicked_); });
    // A message left by the change keeps the picker up, so another colour can be tried at once.
    if (message_.empty()) mode_ = Mode::Text;
  } else if (k.scan == keys::kEsc) {
    mode_ = Mode::Text;
  }
}

// Arrows walk the 16 x 16 characters of the code page; Enter types the one
// picked at the cursor and keeps the picker up.
void Editor::glyphKey(const EditorKey& k) {
  // The code splits into its hex digits, high one the row and low one the column: 'A' (41h) stands
  // in row 4, column 1. Each digit wraps on its own.
  int row = glyphPicked_ >> 4, column = glyphPicked_ & 15;
  if (k.is(keys::kLeft)) column = (column + 15) % 16;
  else if (k.is(keys::kRight)) column = (column + 1) % 16;
  else if (k.is(keys::kUp)) row = (row + 15) % 16;
  else if (k.is(keys::kDown)) row = (row + 1) % 16;
  glyphPicked_ = row << 4 | column;
  // A marked block takes precedence over the cursor: Enter fills all of it with the character.
  // This test has to come before the plain Enter below, which would otherwise catch the key.
  if (k.scan == keys::kEnter && k.character == '\r' && block()) {
    TextBlock marked = *block();
    changeScreen([&](EditScreen& s) {
      FillBlock(s, marked, static_cast<char>(glyphPicked_));
      return std::string();
    });
  } else if (k.scan == keys::kEnter && k.character == '\r') {
    TextPlace at = textPlace();
    changeScreen([&](EditScreen& s) { return TypeCharacter(s, at, static_cast<char>(glyphPicked_), overtype_); });
    // Set after the edit, so that the cursor takes the place as TypeCharacter leaves it.
    setTextPlace(at);
  } else if (k.scan == keys::kEsc) {
    mode_ = Mode::Text;
  }
}

// Screen numbers count from 1, so the selection is held between 1 and the count. With a pending
// link the list chooses that link's target; without one it chooses the screen to edit.
void Editor::listKey(const EditorKey& k) {
  int count = static_cast<int>(screens_.size());
  if (k.is(keys::kUp)) listSelected_ = std::max(1, listSelected_ - 1);
  else if (k.is(keys::kDown)) listSelected_ = std::min(count, listSelected_ + 1);
  else if (k.is(keys::kPgUp)) listSelected_ = std::max(1, listSelected_ - kListRows);
  else if (k.is(keys::kPgDn)) listSelected_ = std::min(count, listSelected_ + kListRows);
  else if (k.is(keys::kHome)) listSelected_ = 1;
  else if (k.is(keys::kEnd)) listSelected_ = count;
  else if (k.scan == keys::kEnter && k.character == '\r') {
    if (pendingLink_) placeLink(listSelected_);
    else goToScreen(listSelected_);
    mode_ = Mode::Text;
  } else if (k.scan == keys::kEsc && !k.text()) {
    if (pendingLink_) message_ = "no link made";
    pendingLink_.reset();
    mode_ = Mode::Text;
  } else if (k.text() && k.character != ' ') {
    // Letters add up to a prefix, N then E looking for NE, because the return below skips the
    // clearing at the end. Any other key, the space included, starts the search afresh.
    typedToFind_ += static_cast<char>(k.character);
    int found = FindByName(screens_, typedToFind_, 1);
    if (found != 0) listSelected_ = found;
    else message_ = "no screen name begins with " + UpperName(typedToFind_);
    return;
  } else {
    listChange(k);
  }
  typedToFind_.clear();
}

// Ins adds a screen after the one selected, F7 duplicates it, F8 renames it,
// Del deletes it, Ctrl with Up or Down moves it.
void Editor::listChange(const EditorKey& k) {
  // The selection is copied because the functions given to ask keep it by value; they act on the
  // screen chosen when the question was put, not on a later selection.
  int selected = listSelected_;
  if (k.is(keys::kIns)) {
    std::string suggested;
    if (pendingLink_) suggested = LineText(screen(), pendingLink_->line, 0).substr(
        static_cast<size_t>(pendingLink_->column - 1), static_cast<size_t>(pendingLink_->length));
    ask("Name of the new screen:", UpperName(suggested), [this, selected](const std::string& name) {
      changeAll([&](std::vector<EditScreen>& s) { return AddScreen(s, selected, name); });
      // After a refused name the list stays up and the pending link is kept, so Ins can be tried
      // again.
      if (!message_.empty()) return;
      listSelected_ = selected + 1;
      if (pendingLink_) {
        // The new screen stands right after the selected one, so its number is selected + 1, and
        // the link can only be placed once that screen exists.
        placeLink(selected + 1);
        mode_ = Mode::Text;
      }
    });
  } else if (k.is(keys::kF7)) {
    ask("Name of the copy:", screens_[selected - 1].name + " 2", [this, selected](const std::string& name) {
      changeAll([&](std::vector<EditScreen>& s) { return DuplicateScreen(s, selected, name); });
      if (message_.empty()) listSelected_ = selected + 1;
    });
  } else if (k.is(keys::kF8)) {
    ask("New name:", screens_[selected - 1].name, [this, selected](const std::string& name) {
      changeAll([&](std::vector<EditScreen>& s) { return RenameScreen(s, selected, name); });
    });
  } else if (k.is(keys::kDel)) {
    changeAll([&](std::vector<EditScreen>& s) { return DeleteScreen(s, selected); });
    // The next screen moves up into the deleted one's number. Deleting the last, say 5 of 5,
    // leaves four, and the selection falls back to 4.
    if (message_.empty()) listSelected_ = std::min(selected, static_cast<int>(screens_.size()));
  } else if (k.is(kCtrlUp) || k.is(kCtrlDown)) {
    int to = selected + (k.is(kCtrlUp) ? -1 : 1);
    changeAll([&](std::vector<EditScreen>& s) { return MoveScreen(s, selected, to); });
    // The selection follows the moved screen only when the change left no message.
    if (message_.empty()) listSelected_ = to;
  }
}

// Several presses counted since the last poll make one click, placed where the mouse stands now;
// the press position in x and y is not used. The old message is cleared before the click, so one
// set by the click stays visible.
bool Editor::pollMouse() {
  int status = 0, presses = 0, x = 0, y = 0;
  kit_.MousePresses(screen::kLeftButton, status, presses, x, y);
  if (presses == 0) return false;
  int column = 0, row = 0, buttons = 0;
  kit_.MouseState(column, row, buttons);
  message_.clear();
  click(row, column);
  return true;
}

// Where a click lands: a swatch, a character, a screen of the list, or a
// place in the window's text.
void Editor::click(int row, int column) {
  if (mode_ == Mode::Colours) {
    // A swatch is three columns wide and one row high, the first at row 9, column 16. A click at
    // row 10, column 20 gives background 1 and foreground 4 / 3 = 1.
    int background = row - kColoursTop - 2, foreground = (column - kColoursLeft - 2) / 3;
    // The column needs its own test: at column 15 the division gives -1 / 3 = 0, which would pass
    // for foreground 0.
    if (background < 0 || background > 7 || column < kColoursLeft + 2 || foreground > 15) return;
    colourPicked_ = background << 4 | foreground;
    // A made-up Enter sends the click down the keyboard's path, so both apply the colour and close
    // the picker by the same rules.
    colourKey({.character = '\r', .scan = keys::kEnter, .shifts = 0});
  } else if (mode_ == Mode::Glyphs) {
    // Each character takes two columns, the first at row 5, column 24. Row 9, column 26 gives 4 *
    // 16 + 1 = 65, 'A'. The bounds are tested on row and column, since a column too far right
    // would yield a code of the next row.
    int code = (row - kGlyphsTop - 2) * 16 + (column - kGlyphsLeft - 2) / 2;
    if (row < kGlyphsTop + 2 || row > kGlyphsTop + 17 || column < kGlyphsLeft + 2 || column > kGlyphsLeft + 33) return;
    glyphPicked_ = code;
    glyphKey({.character = '\r', .scan = keys::kEnter, .shifts = 0});
  } else if (mode_ == Mode::List) {
    int number = listTop_ + row - kListTop - 1;
    if (row <= kListTop || row >= kListBottom || number > static_cast<int>(screens_.size())) return;
    // Compared before the selection changes: the first click on a screen selects it, a click on
    // the one already selected acts as Enter.
    bool again = number == listSelected_;
    listSelected_ = number;
    if (again) listKey({.character = '\r', .scan = keys::kEnter, .shifts = 0});
  } else if (mode_ == Mode::Text) {
    viewer::ScreenView shown = view();
    int line = row - shown.boxTop, at = column - shown.boxLeft - 1;
    if (line < 1 || line > shown.lines || at < 1 || at > screen().lineRoom()) return;
    blockAnchor_.reset();
    place_.line = line;
    place_.column = at;
  }
}

// Links of this screen come first, then those leading here from other screens. A link from the
// screen to itself is in the first group already and is skipped in the second. Empty slots of this
// screen are left out.
std::vector<PlacedLink> Editor::linkEntries() const {
  std::vector<PlacedLink> entries;
  for (size_t k = 0; k < screen().links.size(); ++k) {
    if (!screen().links[k].empty) entries.push_back({place_.screen, static_cast<int>(k)});
  }
  for (const PlacedLink& to : LinksTo(screens_, place_.screen)) {
    if (to.screen != place_.screen) entries.push_back(to);
  }
  return entries;
}

// Up and Down pick a link; Enter goes to it: to the place of a link on this
// screen, to the screen and place of a link that leads here.
void Editor::linksKey(const EditorKey& k) {
  int count = static_cast<int>(linkEntries().size());
  if (k.is(keys::kUp)) linkSelected_ = std::max(0, linkSelected_ - 1);
  else if (k.is(keys::kDown)) linkSelected_ = std::min(std::max(0, count - 1), linkSelected_ + 1);
  else if (k.scan == keys::kEsc) mode_ = Mode::Text;
  else if (k.scan == keys::kEnter && k.character == '\r' && count > 0) {
    PlacedLink chosen = linkEntries()[static_cast<size_t>(linkSelected_)];
    const EditLink& link = screens_[static_cast<size_t>(chosen.screen - 1)].links[static_cast<size_t>(chosen.link)];
    // A link's column comes from the file unchecked and can be 0, while the cursor's columns count
    // from 1.
    place_ = {chosen.screen, link.line, std::max(1, link.column)};
    keepPlaceInside();
    mode_ = Mode::Text;
  }
}

// Ctrl-L at the first and then at the last character of a phrase marks it;
// the list then asks for its target (Ins: a new screen named after it).
void Editor::makeLink() {
  // Columns count from 1, so 0 can stand for no mark set.
  if (markStart_ == 0) {
    markStart_ = place_.column;
    message_ = "link from here: Ctrl-L again at its last character (Esc: no link)";
    return;
  }
  // The two ends may be marked in either order: 9 and then 4 gives columns 4 to 9, both included,
  // a length of 6.
  int from = std::min(markStart_, place_.column), to = std::max(markStart_, place_.column);
  // Cleared before the checks, so a refused phrase has to be marked again from its first end.
  markStart_ = 0;
  for (int column = from; column <= to; ++column) {
    if (screen().linkAt(place_.line, column) >= 0) {
      message_ = "links do not overlap: that phrase holds a link";
      return;
    }
  }
  // The slot count is stored in one byte, which cannot hold more than 255. Empty slots count here
  // as well.
  if (static_cast<int>(screen().links.size()) >= kMostLinksOnAScreen) {
    message_ = "a screen holds at most 255 links";
    return;
  }
  pendingLink_ = PendingLink{place_.line, from, to - from + 1};
  std::string phrase = UpperName(LineText(screen(), place_.line, to).substr(static_cast<size_t>(from - 1),
                                                                           static_cast<size_t>(to - from + 1)));
  int named = ScreenNamed(screens_, phrase);
  // A screen already named like the phrase is offered as the target; failing that, the list opens
  // at the current screen.
  listSelected_ = named != 0 ? named : place_.screen;
  mode_ = Mode::List;
  message_ = "the link's target: Enter picks it, Ins makes a new screen";
}

// Needs a pending link, which it reads without a test. The link is taken out before the change, so
// it cannot be placed twice.
void Editor::placeLink(int target) {
  PendingLink link = *pendingLink_;
  pendingLink_.reset();
  changeScreen([&](EditScreen& s) {
    // The text can stay empty: on saving, LinkText reads the phrase from the line, as long as it
    // fits the window and no other link covers it.
    s.links.push_back({.line = link.line, .column = link.column, .length = link.length, .target = target, .empty = false, .text = ""});
    std::stable_sort(s.links.begin(), s.links.end(), [](const EditLink& a, const EditLink& b) {
      return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    return std::string();
  });
}

void Editor::followLink() {
  int link = screen().linkAt(place_.line, place_.column);
  if (link < 0) {
    message_ = "no link under the cursor";
    return;
  }
  int target = screen().links[static_cast<size_t>(link)].target;
  // Targets are taken from the file as they stand, so one may lie outside the list; the range is
  // tested before it serves as a screen number.
  if (target < 1 || target > static_cast<int>(screens_.size())) {
    message_ = "the link leads to no screen of the file (" + std::to_string(target) + ")";
    return;
  }
  goToScreen(target);
}

}  // namespace editor
