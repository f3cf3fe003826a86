// The session's loop and the keys of the text, which is where the editor
// starts and where every other mode returns.
#include "programs/editor/editor.hpp"

#include <algorithm>
#include <utility>

#include "helpfile/help_data_writer.hpp"
#include "pc/keyboard/keys.hpp"
#include "programs/editor/screen_set.hpp"

namespace editor {

namespace keys = pc::keys;

Editor::Editor(screen::Kit& kit, DocumentFiles& files, std::string fileName, OpenedDocument document,
               std::vector<uint16_t> background, Preview preview)
    : kit_(kit),
      files_(files),
      fileName_(std::move(fileName)),
      document_(std::move(document)),
      screens_(document_.screens),
      background_(std::move(background)),
      preview_(std::move(preview)) {
  // screens_ holds the screens from here on; document_ keeps the rest of what was opened, which
  // save() combines with them again.
  document_.screens.clear();
  message_ = document_.isNew ? "new file; F1 shows the keys" : "F1 shows the keys";
  // This reads the member, since the parameter fileName has been moved from by now.
  recoveryName_ = WithExtension(fileName_, "TX$");
}

int Editor::run(pc::Machine& machine) {
  offerRecovery();
  draw();
  while (!leaving_) {
    // A click that did something is drawn at once and the loop starts over, so clicks are handled
    // before the next key is read.
    if (mouse_ && pollMouse()) {
      draw();
      continue;
    }
    EditorKey k = ReadEditorKey(machine, pressed_);
    if (k.none()) continue;
    // A message lives for one key: it is cleared before the key is handled, so what the handler
    // sets is shown by the draw that follows.
    message_.clear();
    key(k);
    if (!leaving_) draw();
  }
  // With all changes saved the recovery copy has no use. Leaving without saving has already
  // removed it in leave().
  if (ownsRecovery_ && history_.atSavedState()) files_.remove(recoveryName_);
  return history_.atSavedState() ? 0 : 1;
}

namespace {
// Changes 1 to 19 after a save or a recovery copy are only counted; the 20th writes the copy.
constexpr int kChangesPerRecovery = 20;
}  // namespace

// A recovery copy found at the start is offered before anything else.
void Editor::offerRecovery() {
  if (!files_.exists(recoveryName_)) {
    // No copy was there, so the name is free for this run to write and delete.
    ownsRecovery_ = true;
    return;
  }
  // This only sets the question up; the answer arrives through confirmKey once run() is reading
  // keys. Esc does not call the function, so ownsRecovery_ stays false and this run neither
  // overwrites nor deletes the copy found.
  confirm("Unsaved changes of a run that ended are kept: R takes them, D deletes, Esc waits",
          "RD", [this](char answer) {
            if (answer == 'R') {
              OpenedDocument recovered;
              if (!OpenDocument(files_, recoveryName_, recovered).empty() || recovered.isNew) {
                message_ = "the recovery copy cannot be read; it is left as it is";
                // Returning here skips taking ownership, which keeps later changes from
                // overwriting the copy that could not be read.
                return;
              }
              // Going through changeAll makes the recovery one undoable step and leaves the
              // document unsaved until F2. ownsRecovery_ is still false at this point, so the
              // changed() it calls does not count it.
              changeAll([&](std::vector<EditScreen>& s) {
                s = std::move(recovered.screens);
                return std::string();
              });
              message_ = "the changes of the run that ended are back; F2 saves them";
            } else {
              files_.remove(recoveryName_);
            }
            ownsRecovery_ = true;
          });
}

// After every change: every few changes, the recovery copy.
void Editor::changed() {
  // While the name is not owned the test stops before the increment, so those changes are not
  // counted either.
  if (!ownsRecovery_ || ++changesUnrecovered_ < kChangesPerRecovery) return;
  changesUnrecovered_ = 0;
  // The copy is made from screens_ as help data, whatever form the document has, and its result is
  // not reported: editing goes on.
  files_.writeWhole(recoveryName_, helpfile::WriteHelpData(HelpSourceOf(screens_), 0));
}

void Editor::key(const EditorKey& k) {
  // A prompt, a question and the key list take the key before the commands see it, so F10 while a
  // prompt is open does not leave the editor.
  switch (mode_) {
    case Mode::Prompt: return promptKey(k);
    case Mode::Confirm: return confirmKey(k);
    case Mode::Keys: mode_ = before_; return;
    default: break;
  }
  // Commands come before the mode's own keys, so a mode handler sees just the keys that commandKey
  // turned down.
  if (commandKey(k)) return;
  switch (mode_) {
    case Mode::Text: return textKey(k);
    case Mode::Window: return windowKey(k);
    case Mode::Colours: return colourKey(k);
    case Mode::Glyphs: return glyphKey(k);
    case Mode::List: return listKey(k);
    case Mode::Links: return linksKey(k);
    default: return;
  }
}

// The keys that work alike in the text, the window, the colours and the list.
bool Editor::commandKey(const EditorKey& k) {
  if (k.is(keys::kF1)) {
    showHelp();
  } else if (k.is(keys::kF2) || k.ctrlLetter('S')) {
    save();
  } else if (k.is(keys::kF3)) {
    // Each mode key toggles: pressed again in its own mode it returns to the text, and from
    // another mode it switches straight over.
    mode_ = mode_ == Mode::List ? Mode::Text : Mode::List;
    listSelected_ = place_.screen;
    typedToFind_.clear();
  } else if (k.is(keys::kF4)) {
    mode_ = mode_ == Mode::Window ? Mode::Text : Mode::Window;
  } else if (k.is(keys::kF6)) {
    mode_ = mode_ == Mode::Colours ? Mode::Text : Mode::Colours;
    // The picker starts at the colour the window has now, so Enter without moving picks the same
    // colour.
    colourPicked_ = ColourOf(screen(), colourEdited_);
  } else if (k.is(keys::kF5)) {
    preview();
  } else if (k.is(keys::kF9)) {
    mode_ = mode_ == Mode::Glyphs ? Mode::Text : Mode::Glyphs;
  } else if (k.is(keys::kF10)) {
    leave();
  } else if (k.is(keys::kF7) && mode_ != Mode::List) {
    // The list is excluded because F7 copies a screen there; the key falls through to listKey.
    mode_ = mode_ == Mode::Links ? Mode::Text : Mode::Links;
    linkSelected_ = 0;
  } else if (k.ctrlLetter('W')) {
    writeSource();
  } else if (k.ctrlLetter('Z')) {
    undo();
  } else if (k.ctrlLetter('Y')) {
    redo();
  } else if (mode_ != Mode::List && k.is(keys::kPgDn)) {
    // Screens count from 1 and wrap: of 5 screens, 3 % 5 + 1 goes to 4 and 5 % 5 + 1 goes to 1. In
    // the list PgDn is left to listKey.
    goToScreen(place_.screen % static_cast<int>(screens_.size()) + 1);
  } else if (mode_ != Mode::List && k.is(keys::kPgUp)) {
    goToScreen(place_.screen == 1 ? static_cast<int>(screens_.size()) : place_.screen - 1);
  } else {
    return false;
  }
  return true;
}

void Editor::textKey(const EditorKey& k) {
  // The block keys go first because a marked block gives typing, Del and Bksp another meaning.
  if (blockKey(k)) return;
  // The edits work on this copy of the cursor while place_ keeps the old position, which
  // changeScreen records for undo. Branches that fall out of the chain store the copy at the end;
  // those that return leave it unused.
  TextPlace at = textPlace();
  if (k.text()) {
    changeScreen([&](EditScreen& s) { return TypeCharacter(s, at, static_cast<char>(k.character), overtype_); });
  } else if (k.scan == keys::kEnter && k.character == '\r') {
    changeScreen([&](EditScreen& s) { return SplitLine(s, at); });
  } else if (k.scan == keys::kBackspace && !k.extended()) {
    changeScreen([&](EditScreen& s) { return DeleteBefore(s, at); });
  } else if (k.is(keys::kDel)) {
    changeScreen([&](EditScreen& s) { return DeleteCharacter(s, at); });
  } else if (k.is(keys::kIns)) {
    overtype_ = !overtype_;
    return;
  } else if (k.scan == keys::kEsc) {
    // Esc gives up one thing at a time: a link mark first, and the editor on the next press.
    if (markStart_ != 0) {
      markStart_ = 0;
      message_ = "no link marked";
    } else {
      leave();
    }
    return;
  } else if (k.ctrlLetter('L')) {
    return makeLink();
  } else if (k.ctrlLetter('F')) {
    return followLink();
  } else if (k.ctrlLetter('U')) {
    int link = screen().linkAt(place_.line, place_.column);
    if (link < 0) {
      message_ = "no link under the cursor";
      return;
    }
    // Removing the link takes its entry out of the screen's list; the characters it covered are
    // not touched.
    changeScreen([link](EditScreen& s) {
      s.links.erase(s.links.begin() + link);
      return std::string();
    });
    return;
  } else {
    return cursorKey(k);
  }
  setTextPlace(at);
}

std::optional<TextBlock> Editor::block() const {
  // Only the anchor is stored. The other corner is the cursor itself, so moving the cursor resizes
  // the block without further bookkeeping.
  if (!blockAnchor_) return std::nullopt;
  return BlockBetween(*blockAnchor_, textPlace());
}

// Shift with the cursor keys marks a block from where the cursor was;
// Ctrl-C copies it, Ctrl-X cuts it, Ctrl-V pastes the last one at the
// cursor; a character typed fills the block with it, Del or Bksp blanks it.
bool Editor::blockKey(const EditorKey& k) {
  bool moves = k.scan == keys::kUp || k.scan == keys::kDown || k.scan == keys::kLeft || k.scan == keys::kRight ||
               k.scan == keys::kHome || k.scan == keys::kEnd;
  // With Shift held, the keypad's cursor keys can deliver digits, so a digit counts when its scan
  // code is that of a cursor key. The digits of the top row have other scan codes and are typed as
  // usual.
  if (moves && k.shift() && (k.extended() || (k.character >= '0' && k.character <= '9'))) {
    // The anchor is set before the cursor moves, so the block starts where the cursor was; later
    // moves keep it.
    if (!blockAnchor_) blockAnchor_ = textPlace();
    // The key is passed on without its character and shifts, so cursorKey treats it as a plain
    // cursor key.
    cursorKey({.character = 0, .scan = k.scan, .shifts = 0});
    return true;
  }
  // Paste is tried before the test for a block because it needs the cursor and the clipboard, not
  // a marked block.
  if (k.ctrlLetter('V')) {
    if (clipboard_.empty()) {
      message_ = "nothing copied yet: mark a block with Shift and the arrows, then Ctrl-C";
      return true;
    }
    bool cut = false;
    changeScreen([&](EditScreen& s) {
      cut = PasteBlock(s, textPlace(), clipboard_);
      return std::string();
    });
    // Set after changeScreen, so this notice is what the status line shows.
    if (cut) message_ = "the block was cut at the window's edge";
    return true;
  }
  std::optional<TextBlock> marked = block();
  if (!marked) return false;
  char fill = 0;
  if (k.ctrlLetter('C') || k.ctrlLetter('X')) {
    // The copy is taken before the fill below; for Ctrl-X the order matters, as the fill
    // overwrites the same characters.
    clipboard_ = CopyBlock(screen(), *marked);
    message_ = "block of " + std::to_string(clipboard_.size()) + " lines copied";
    if (k.ctrlLetter('C')) return true;
    fill = ' ';
  } else if (k.text()) {
    fill = static_cast<char>(k.character);
  } else if (k.is(keys::kDel) || (k.scan == keys::kBackspace && !k.extended())) {
    fill = ' ';
  } else {
    blockAnchor_.reset();  // any other key leaves the block and does what it does
    // Esc is used up by dropping the block; another key returns false and goes on to textKey,
    // which then works without a block.
    return k.scan == keys::kEsc;
  }
  // The anchor is kept, so the block stays marked and can be filled again with another character.
  changeScreen([&](EditScreen& s) {
    FillBlock(s, *marked, fill);
    return std::string();
  });
  return true;
}

void Editor::cursorKey(const EditorKey& k) {
  // The column is limited by the window's room and not by the length of the line, so the cursor
  // can stand beyond the text. End goes one past the last character: column 4 for "abc", or the
  // last column when the line is full.
  int room = std::max(1, screen().lineRoom());
  int lines = static_cast<int>(screen().lines.size());
  if (k.is(keys::kUp)) place_.line = std::max(1, place_.line - 1);
  else if (k.is(keys::kDown)) place_.line = std::min(lines, place_.line + 1);
  else if (k.is(keys::kLeft)) place_.column = std::max(1, place_.column - 1);
  else if (k.is(keys::kRight)) place_.column = std::min(room, place_.column + 1);
  else if (k.is(keys::kHome)) place_.column = 1;
  else if (k.is(keys::kEnd)) place_.column = std::min(room, static_cast<int>(screen().lines[place_.line - 1].size()) + 1);
}

void Editor::setTextPlace(TextPlace at) {
  place_.line = at.line;
  place_.column = at.column;
  keepPlaceInside();
}

void Editor::keepPlaceInside() {
  // The screen number is put right first because the next two lines reach the lines and the room
  // through screen(), which indexes with it. The inner max keeps the upper bound at 1 or more, as
  // clamp needs when a screen has no lines.
  place_.screen = std::clamp(place_.screen, 1, static_cast<int>(screens_.size()));
  place_.line = std::clamp(place_.line, 1, std::max(1, static_cast<int>(screen().lines.size())));
  place_.column = std::clamp(place_.column, 1, std::max(1, screen().lineRoom()));
}

void Editor::goToScreen(int screenNumber) {
  place_ = {screenNumber, 1, 1};
  // The mark is a column on the screen being left and means nothing on another.
  markStart_ = 0;
  keepPlaceInside();
}

void Editor::changeScreen(const std::function<std::string(EditScreen&)>& change) {
  // The function may alter the screen before it finds a problem, so a full copy is kept. A problem
  // text puts it back and becomes the message; otherwise the copy becomes the undo step.
  EditScreen before = screen();
  std::string problem = change(screen());
  if (!problem.empty()) {
    screen() = std::move(before);
    message_ = problem;
    return;
  }
  // An edit that altered nothing, such as overtyping a letter with itself, makes no undo step and
  // does not mark the document changed.
  if (screen() == before) return;
  history_.screenChanged(std::move(before), place_);
  changed();
}

// The screen shown stays shown when the change renumbers it.
void Editor::changeAll(const std::function<std::string(std::vector<EditScreen>&)>& change) {
  std::vector<EditScreen> before = screens_;
  // Taken before the change, since afterwards the same number may belong to another screen.
  std::string shown = screen().name;
  std::string problem = change(screens_);
  if (!problem.empty()) {
    screens_ = std::move(before);
    message_ = problem;
    return;
  }
  history_.allChanged(std::move(before), place_);
  changed();
  // If the name is gone, by a delete or a rename, the number stays as it was and keepPlaceInside
  // brings it into range.
  if (int found = ScreenNamed(screens_, shown); found != 0) place_.screen = found;
  keepPlaceInside();
}

void Editor::undo() {
  if (!history_.undo(screens_, place_)) message_ = "nothing to undo";
  else changed();
  keepPlaceInside();
}

void Editor::redo() {
  if (!history_.redo(screens_, place_)) message_ = "nothing to redo";
  else changed();
  keepPlaceInside();
}

// The unsaved screens in a file of their own beside the document, shown by
// the viewer routine from the screen being edited, over the background.
void Editor::preview() {
  std::vector<uint8_t> bytes = helpfile::WriteHelpData(HelpSourceOf(screens_), 0);
  std::string file;
  if (uint16_t error = files_.writeBeside(fileName_, bytes, file)) {
    message_ = "no preview: " + DosErrorWords(error);
    return;
  }
  // The editor's own drawing is replaced by the background first, so the viewer starts from the
  // screen the editor was opened over.
  kit_.RestoreRect(1, 1, kScreenRows, kScreenColumns, background_);
  int error = preview_(file, place_.screen);
  // The viewer drew over everything, so the record of the last drawing is dropped and the next
  // draw paints in full.
  drawn_.reset();
  if (pressed_) pressed_->forget();
  // The side file goes whether or not the preview worked.
  files_.remove(file);
  message_ = error == 0 ? "back from the preview" : "the preview failed: error " + std::to_string(error);
}

// The screens as help source, to a file the user names (the compiler turns
// it into the bytes Save writes).
void Editor::writeSource() {
  ask("Write the help source to:", WithExtension(fileName_, "TXH"), [this](const std::string& given) {
    std::string name = UpperName(given);
    // Source text must not replace a document kept in another form; a document that is itself
    // source may be written over.
    if (name == fileName_ && !document_.isSource) {
      message_ = "that is the file being edited: give the source another name";
      return;
    }
    std::vector<uint8_t> bytes = SourceBytes(screens_);
    uint16_t error = files_.replaceWhole(name, bytes);
    message_ = error == 0 ? "source written to " + name : "source not written: " + DosErrorWords(error);
  });
}

namespace {

// The screens of the editor's own help, in their order in its source.
enum HelpScreen { kHelpContents = 1, kHelpText, kHelpWindow, kHelpColours, kHelpList, kHelpLinks, kHelpBlocks, kHelpGlyphs };

}  // namespace

// The editor's own help, at the screen for the part the user is in, shown
// by the viewer routine over the editor's screen; the list of keys where no
// help is bound to the program.
void Editor::showHelp() {
  int screenShown = kHelpContents;
  switch (mode_) {
    case Mode::Text: screenShown = blockAnchor_ ? kHelpBlocks : kHelpText; break;
    case Mode::Window: screenShown = kHelpWindow; break;
    case Mode::Colours: screenShown = kHelpColours; break;
    case Mode::Glyphs: screenShown = kHelpGlyphs; break;
    case Mode::List: screenShown = kHelpList; break;
    case Mode::Links: screenShown = kHelpLinks; break;
    default: break;
  }
  // With no help bound the viewer is not called; that case and a viewer error both lead to the
  // built-in key list.
  bool shown = !ownHelp_.empty() && preview_(ownHelp_, screenShown) == 0;
  drawn_.reset();
  if (pressed_) pressed_->forget();
  if (!shown) {
    before_ = mode_;
    mode_ = Mode::Keys;
  }
}

void Editor::save() {
  // The bytes come from the live screens plus what document_ kept from opening. A failed write
  // returns before markSaved, so the document still counts as changed.
  std::vector<uint8_t> bytes = DocumentBytes(document_, screens_);
  uint16_t error = files_.replaceWhole(fileName_, bytes);
  if (error != 0) {
    message_ = "not saved: " + DosErrorWords(error);
    return;
  }
  history_.markSaved();
  if (ownsRecovery_) files_.remove(recoveryName_);
  changesUnrecovered_ = 0;
  message_ = "saved, " + std::to_string(bytes.size()) + " bytes";
}

// Unchanged since opened or saved (a new file never changed writes nothing).
void Editor::leave() {
  if (history_.atSavedState()) {
    leaving_ = true;
    return;
  }
  confirm("Save the changes?  Y: save and leave   N: leave without saving   Esc: go on", "YN", [this](char answer) {
    if (answer == 'Y') {
      save();
      // A failed save leaves the history unsaved, so the editor stays open and shows why.
      leaving_ = history_.atSavedState();
    } else {
      if (ownsRecovery_) files_.remove(recoveryName_);  // the changes were given up
      leaving_ = true;
    }
  });
}

void Editor::confirm(std::string question, std::string letters, std::function<void(char)> done) {
  // The present mode is kept for confirmKey to restore, so Esc returns to where the question was
  // asked.
  before_ = mode_;
  mode_ = Mode::Confirm;
  confirmQuestion_ = std::move(question);
  confirmLetters_ = std::move(letters);
  confirmed_ = std::move(done);
}

void Editor::confirmKey(const EditorKey& k) {
  // Small letters are folded to capitals, 'y' 121 to 'Y' 89, because the accepted letters are
  // given as capitals.
  char answer = static_cast<char>(k.character >= 'a' && k.character <= 'z' ? k.character - 32 : k.character);
  bool listed = answer != 0 && confirmLetters_.find(answer) != std::string::npos;
  // A key that is neither listed nor Esc is ignored and the question stays.
  if (!listed && k.scan != keys::kEsc) return;
  // The mode is restored before the answer is acted on, so the function may set a mode or open a
  // prompt of its own.
  mode_ = before_;
  if (k.scan != keys::kEsc) confirmed_(answer);
}

void Editor::ask(std::string question, std::string answer, std::function<void(const std::string&)> done) {
  // A prompt opened from within a prompt keeps the first one's return mode; otherwise before_
  // would be Prompt and Esc could not get out.
  if (mode_ != Mode::Prompt) before_ = mode_;
  mode_ = Mode::Prompt;
  prompt_ = {std::move(question), std::move(answer), std::move(done)};
}

void Editor::promptKey(const EditorKey& k) {
  if (k.scan == keys::kEsc && !k.text()) {
    mode_ = before_;
  } else if (k.scan == keys::kEnter && k.character == '\r') {
    mode_ = before_;
    // The prompt is moved out before its function runs, because that function may call ask() and
    // so replace prompt_ while it is still executing.
    Prompt asked = std::move(prompt_);
    asked.done(asked.answer);
  } else if (k.scan == keys::kBackspace && !k.extended()) {
    if (!prompt_.answer.empty()) prompt_.answer.pop_back();
  } else if (k.text() && prompt_.answer.size() < 60) {
    // Typing stops at 60 characters; a longer suggested answer can still be shortened or accepted.
    prompt_.answer += static_cast<char>(k.character);
  }
}

}  // namespace editor
