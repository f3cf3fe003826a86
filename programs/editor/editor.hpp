#pragma once
// The editor's session over one document: the screen being edited drawn
// exactly as the viewer draws it, over the background, with a status line
// where the window leaves room; the keys of each mode; undo; saving.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "programs/editor/document_files.hpp"
#include "programs/editor/editor_key.hpp"
#include "programs/editor/opened_document.hpp"
#include "programs/editor/screen_set.hpp"
#include "programs/editor/shift_at_press.hpp"
#include "programs/editor/text_editing.hpp"
#include "programs/editor/undo_history.hpp"
#include "programs/editor/window_editing.hpp"
#include "screen/kit.hpp"
#include "viewer/screen_view.hpp"

namespace editor {

class Editor {
 public:
  // Shows a help file's screen with the viewer routine, over the screen as
  // it stands, until Esc; its error code.
  using Preview = std::function<int(const std::string& file, int screen)>;

  Editor(screen::Kit& kit, DocumentFiles& files, std::string fileName, OpenedDocument document,
         std::vector<uint16_t> background, Preview preview);

  // With a mouse driver: a click places the cursor, picks a colour, a
  // character or a screen.
  void useMouse() { mouse_ = true; }
  void noteShifts(ShiftAtPress* pressed) { pressed_ = pressed; }
  // The program file that carries the editor's own help, for F1.
  void useOwnHelp(std::string programFile) { ownHelp_ = std::move(programFile); }

  // Edits until the user leaves; the exit code (0 saved or unchanged, 1 left without saving).
  int run(pc::Machine& machine);

 private:
  enum class Mode { Text, Window, Colours, Glyphs, List, Links, Prompt, Confirm, Keys };

  // The answer a prompt waits for, and what is done with it.
  struct Prompt {
    std::string question;
    std::string answer;
    std::function<void(const std::string&)> done;
  };

  // ---- the modes' keys ----
  void key(const EditorKey& k);
  bool pollMouse();  // true when a click did something
  void click(int row, int column);
  void textKey(const EditorKey& k);
  bool commandKey(const EditorKey& k);  // keys of every mode but the prompts; true when taken
  void cursorKey(const EditorKey& k);
  bool blockKey(const EditorKey& k);  // true when taken
  std::optional<TextBlock> block() const;
  void windowKey(const EditorKey& k);
  void colourKey(const EditorKey& k);
  void glyphKey(const EditorKey& k);
  void listKey(const EditorKey& k);
  void linksKey(const EditorKey& k);
  // The links of the screen shown, then those that lead to it: where each stands.
  std::vector<PlacedLink> linkEntries() const;
  void promptKey(const EditorKey& k);
  void confirmKey(const EditorKey& k);

  // ---- changes, each undoable ----
  void changeScreen(const std::function<std::string(EditScreen&)>& change);
  void changeAll(const std::function<std::string(std::vector<EditScreen>&)>& change);
  void undo();
  void redo();
  void save();
  void writeSource();
  void changed();
  void offerRecovery();
  void confirm(std::string question, std::string letters, std::function<void(char)> done);
  void leave();
  void ask(std::string question, std::string answer, std::function<void(const std::string&)> done);
  void goToScreen(int screen);
  void makeLink();
  void placeLink(int target);
  void followLink();
  void preview();
  void showHelp();
  void listChange(const EditorKey& k);

  // ---- drawing ----
  void draw();
  void drawAll();
  // Whether the last drawing can be kept but for its text lines: the same
  // mode, the same window and links, no block.
  bool onlyTextChanged(const viewer::ScreenView& shown) const;
  void drawChangedLines(const viewer::ScreenView& shown);
  viewer::ScreenView view() const;
  void drawStatus(const viewer::ScreenView& view);
  void drawList();
  void drawLinks();
  void drawColours();
  void drawGlyphs();
  void drawKeys();
  int statusRow(const viewer::ScreenView& view) const;
  void placeCursor(const viewer::ScreenView& view);
  void setCursorShape(uint16_t shape);

  EditScreen& screen() { return screens_[static_cast<size_t>(place_.screen - 1)]; }
  const EditScreen& screen() const { return screens_[static_cast<size_t>(place_.screen - 1)]; }
  TextPlace textPlace() const { return {place_.line, place_.column}; }
  void setTextPlace(TextPlace at);
  void keepPlaceInside();

  screen::Kit& kit_;
  DocumentFiles& files_;
  std::string fileName_;
  OpenedDocument document_;
  std::vector<EditScreen> screens_;
  std::vector<uint16_t> background_;
  Preview preview_;
  std::string ownHelp_;
  UndoHistory history_;
  EditPlace place_;
  Mode mode_ = Mode::Text;
  Mode before_ = Mode::Text;  // the mode a prompt or the key list returns to
  bool overtype_ = false;
  bool mouse_ = false;
  ShiftAtPress* pressed_ = nullptr;
  // What the screen shows now, for redrawing only what changed; reset when
  // something else (the viewer routine) drew over it.
  std::optional<viewer::ScreenView> drawn_;
  Mode drawnMode_ = Mode::Text;
  uint16_t cursorShape_ = 0;  // as last set, while drawn_ holds
  bool leaving_ = false;
  std::string message_;
  Prompt prompt_;
  std::string confirmQuestion_;
  std::string confirmLetters_;
  std::function<void(char)> confirmed_;
  int listSelected_ = 1;
  int linkSelected_ = 0;
  int listTop_ = 1;
  std::string typedToFind_;
  WindowColour colourEdited_ = WindowColour::Text;
  int colourPicked_ = 0;
  int glyphPicked_ = 0x01;
  int markStart_ = 0;  // the column where a link being marked starts; 0 when none
  // A phrase marked as a link, waiting in the list for its target.
  struct PendingLink {
    int line = 0;
    int column = 0;
    int length = 0;
  };
  std::optional<PendingLink> pendingLink_;
  std::optional<TextPlace> blockAnchor_;  // the other corner of the block marked
  std::vector<std::string> clipboard_;    // the block copied last
  // The recovery copy beside the file: the screens as they stood every few
  // changes, so that a run that ends without saving loses little. Written
  // only while this run owns the name (no such file at the start, or the
  // user chose what to do with the one found).
  std::string recoveryName_;
  bool ownsRecovery_ = false;
  int changesUnrecovered_ = 0;
};

}  // namespace editor
