// What the editor shows: the background, the screen's window drawn by the
// viewer's own drawing, and over them the status line and the mode's window.
#include <algorithm>

#include "programs/editor/editor.hpp"
#include "programs/editor/editor_layout.hpp"
#include "programs/editor/screen_set.hpp"
#include "viewer/viewer_core.hpp"

namespace editor {

namespace {

constexpr int kActivePage = -1;
constexpr int kStatusAttr = 0x70;
// An attribute holds the background above the low four bits and the foreground in them, as
// drawColours builds it: 0x1F is foreground 15 on background 1.
constexpr int kPanelAttr = 0x1F;
constexpr int kPickedAttr = 0x70;
// A shape holds the cursor's first scan line in the high byte and its last in the low byte, so
// 0x0607 is an underline and 0x0007 a full block. This bit in the high byte hides the cursor.
constexpr uint16_t kCursorOff = 0x2000;
constexpr uint16_t kLineCursor = 0x0607;
constexpr uint16_t kBlockCursor = 0x0007;

std::string Fitted(std::string text, size_t width) {
  // Longer text is cut and shorter text padded with blanks, so printing the result also wipes what
  // stood in the rest of the field.
  text.resize(width, ' ');
  return text;
}

// The records the viewer would read for this screen, held in memory.
viewer::ScreenView ViewOf(const EditScreen& screen) {
  // A set of one screen is built, so help.screens and help.links hold nothing from the other
  // screens, while link targets still carry their numbers.
  helpfile::HelpSource help = HelpSourceOf(std::span(&screen, 1));
  const helpfile::ScreenSource& source = help.screens[0];
  helpfile::ScreenRecord record;
  record.head = source.head;
  // The counts in the head are taken from the lists themselves, so the record agrees with what it
  // holds.
  record.head.lines = static_cast<uint8_t>(source.storedLines.size());
  record.head.slotCount = static_cast<uint8_t>(source.slots.size());
  record.slots = source.slots;
  record.lines = source.storedLines;
  std::vector<helpfile::LinkEntry> entries;
  std::vector<std::string> texts;
  for (const helpfile::LinkSlot& slot : source.slots) {
    // A slot with link number 0 has no link but still gets an empty entry and text: both lists
    // must stay in step with the slots, or the later links would be paired with the wrong ones.
    if (slot.linkNo == 0) {
      entries.push_back({});
      texts.emplace_back();
      continue;
    }
    // Link numbers count from 1 and the list from 0.
    const helpfile::LinkSource& link = help.links[slot.linkNo - 1u];
    entries.push_back({link.target, 0, static_cast<uint16_t>(link.text.size())});
    texts.push_back(link.text);
  }
  return viewer::ViewOfRecord(record, entries, texts, {}, viewer::kOwnColours, viewer::kRoutineOptions);
}

const char* ColourName(WindowColour which) {
  switch (which) {
    case WindowColour::Box: return "Box";
    case WindowColour::Text: return "Text";
    case WindowColour::Link: return "Link";
  }
  return "";
}

// The box in drawKeys grows with the number of lines here. Text starts at column 7 and the right
// border is at 76, so a line has room for 69 characters.
const char* const kKeyLines[] = {
    "Text     letters type; Alt with the number keys types any character",
    "         Ins insert/overtype   Enter splits   Bksp and Del join lines",
    "         Ctrl-L marks a phrase as a link (at its first, then its last",
    "         character)   Ctrl-F follows the link   Ctrl-U removes it",
    "         F7 lists the screen's links and the links that lead to it",
    "Blocks   Shift with the arrows marks one; Ctrl-C copy, Ctrl-X cut,",
    "         Ctrl-V paste; a character fills it, Del blanks it",
    "Screens  PgDn/PgUp next/previous   F3 the list of screens",
    "List     Enter go to   Ins add   F7 copy   F8 rename   Del delete",
    "         Ctrl-Up/Ctrl-Down move   letters find a screen by name",
    "Window   F4, then arrows move it, Shift-arrows size it,",
    "         B box type   S shadow   A auto linking   Enter done",
    "Colours  F6, then arrows pick, Tab box/text/link, Enter takes",
    "Glyphs   F9, then arrows pick any of the 256 characters, Enter types",
    "Preview  F5 shows the screens with the viewer itself; Esc comes back",
    "File     F2 or Ctrl-S saves   Ctrl-W writes the help source",
    "         Ctrl-Z undo   Ctrl-Y redo",
    "         Esc or F10 leaves (asks when there are changes)",
    "",
    "                       any key goes back",
};

}  // namespace

viewer::ScreenView Editor::view() const {
  if (mode_ != Mode::Colours) return ViewOf(screen());
  // The colour being tried goes on a copy, so browsing the swatches leaves the screen and its undo
  // history alone.
  EditScreen shown = screen();
  SetColour(shown, colourEdited_, colourPicked_);  // a colour the format refuses shows the one kept
  return ViewOf(shown);
}

void Editor::draw() {
  // The pointer is hidden while cells are rewritten, since the driver restores the cell under it
  // when it moves and would bring back an old character.
  if (mouse_) kit_.MouseHide();
  drawAll();
  if (mouse_) kit_.MouseShow();
}

namespace {

bool SameLinks(const viewer::ScreenView& a, const viewer::ScreenView& b) {
  if (a.links.size() != b.links.size()) return false;
  for (size_t k = 0; k < a.links.size(); ++k) {
    // Just what shows in the window is compared: where a link stands and how long it is. A new
    // target alone alters nothing in the window; the status line, which names it, is redrawn
    // anyway.
    if (a.links[k].position() != b.links[k].position() || a.links[k].length != b.links[k].length) return false;
  }
  return true;
}

}  // namespace

bool Editor::onlyTextChanged(const viewer::ScreenView& shown) const {
  // Without a record of the last drawing there is nothing to compare with. Both the mode now and
  // the mode last drawn must be Text, because a panel left by another mode has to be painted over
  // in full.
  if (!drawn_ || mode_ != Mode::Text || drawnMode_ != Mode::Text || blockAnchor_) return false;
  const viewer::ScreenView& was = *drawn_;
  // Place, size, colours and links must all match, as the short way writes characters and leaves
  // the attributes alone. Equal line counts also let drawChangedLines pair old and new rows by
  // index.
  return was.boxTop == shown.boxTop && was.boxLeft == shown.boxLeft && was.lines == shown.lines &&
         was.width == shown.width && was.boxType == shown.boxType && was.boxColor == shown.boxColor &&
         was.textColor == shown.textColor && was.linkColor == shown.linkColor && was.autoLink == shown.autoLink &&
         SameLinks(was, shown);
}

// The lines whose text changed, written over the colours already there.
void Editor::drawChangedLines(const viewer::ScreenView& shown) {
  constexpr int kAttributesKept = 255;
  for (size_t k = 0; k < shown.text.size(); ++k) {
    if (shown.text[k] == drawn_->text[k]) continue;
    kit_.MoveCursor(shown.boxTop + 1 + static_cast<int>(k), shown.boxLeft + 2);
    kit_.PrintLines(std::span(&shown.text[k], 1), 1, 1, shown.width - 1, kAttributesKept, kActivePage);
  }
}

void Editor::drawAll() {
  viewer::ScreenView shown = view();
  // The short way serves ordinary typing and cursor moves: changed lines, status line and cursor,
  // with no repaint of the window.
  if (onlyTextChanged(shown)) {
    drawChangedLines(shown);
    drawStatus(shown);
    placeCursor(shown);
    drawn_ = std::move(shown);
    return;
  }
  viewer::ViewerCore core(kit_, viewer::kRoutineOptions);
  // The window and the background around it are drawn first, which also covers a panel left from
  // the last drawing.
  core.DrawWindow(shown, background_, false);
  // Link 1 on its bar, as the viewer first shows the screen.
  if (shown.slotCount > 0 && shown.link(1).length > 0) core.PaintLink(shown, 1, shown.selectAttr);
  if (std::optional<TextBlock> marked = block(); marked && (mode_ == Mode::Text || mode_ == Mode::Glyphs)) {
    // The two colours change places and the brightness and top bits are dropped: text colour 0x1F
    // becomes 0x71.
    int reverse = (shown.textColor & 0x07) << 4 | (shown.textColor >> 4 & 0x07);
    // The corners use the same offsets as placeCursor, so the block's edge falls on the cursor's
    // cell.
    kit_.PaintRect(shown.boxTop + marked->top, shown.boxLeft + 1 + marked->left, shown.boxTop + marked->bottom,
                   shown.boxLeft + 1 + marked->right, reverse);
  }
  // The panel of the mode lies over the window, and the status line is drawn after it so that it
  // stays readable where they meet.
  if (mode_ == Mode::List) drawList();
  if (mode_ == Mode::Links) drawLinks();
  if (mode_ == Mode::Colours) drawColours();
  if (mode_ == Mode::Glyphs) drawGlyphs();
  if (mode_ == Mode::Keys) drawKeys();
  drawStatus(shown);
  placeCursor(shown);
  // Stored after placeCursor on purpose: setCursorShape takes an empty drawn_ as a sign that the
  // shape must be set again, and filling it earlier would hide that.
  drawn_ = std::move(shown);
  drawnMode_ = mode_;
}

int Editor::statusRow(const viewer::ScreenView& shown) const {
  // A negative box type takes one more row below the box. A box ending one row above the last with
  // such a type therefore reaches the last row, and the status line goes to row 1 if the box
  // leaves that free.
  int bottom = shown.boxBottom + (shown.boxType < 0 ? 1 : 0);
  if (bottom < kScreenRows) return kScreenRows;
  if (shown.boxTop > 1) return 1;
  return kScreenRows;  // a window of the whole height: the status line covers its last row
}

void Editor::drawStatus(const viewer::ScreenView& shown) {
  std::string text;
  // A prompt comes first, then a question, then a message; the position is shown when none of them
  // has something to say.
  if (mode_ == Mode::Prompt) {
    text = prompt_.question + " " + prompt_.answer;
  } else if (mode_ == Mode::Confirm) {
    text = confirmQuestion_;
  } else if (!message_.empty()) {
    text = message_;
  } else {
    const EditScreen& s = screen();
    text = std::to_string(place_.screen) + "/" + std::to_string(screens_.size()) + " " + s.name + "  line " +
           std::to_string(place_.line) + " col " + std::to_string(place_.column) + (overtype_ ? "  OVR" : "  INS") +
           (history_.atSavedState() ? "" : "  changed");
    if (mode_ == Mode::Window) text += "  WINDOW: arrows move, Shift-arrows size, B S A, Enter";
    int link = s.linkAt(place_.line, place_.column);
    if (mode_ == Mode::Text && link >= 0) {
      int target = s.links[static_cast<size_t>(link)].target;
      // A link can carry a number that no screen has, so it is checked before it is used as an
      // index, and the bare number is shown instead of a name.
      bool known = target >= 1 && target <= static_cast<int>(screens_.size());
      text += "  link to " + (known ? screens_[static_cast<size_t>(target - 1)].name : "no screen " + std::to_string(target));
    }
  }
  // Padding to the full width removes the rest of a longer status line shown before.
  kit_.PrintAt(Fitted(text, kScreenColumns), statusRow(shown), 1, kStatusAttr);
}

void Editor::placeCursor(const viewer::ScreenView& shown) {
  if (mode_ == Mode::Prompt) {
    // The question, one blank and the answer come before the cursor: 25 characters and an answer
    // of 5 put it at column 32. It is held at the last column when the text is longer than the
    // row.
    size_t column = prompt_.question.size() + 2 + prompt_.answer.size();
    kit_.MoveCursor(statusRow(shown), static_cast<int>(std::min<size_t>(column, kScreenColumns)));
    setCursorShape(kLineCursor);
  } else if (mode_ == Mode::Text) {
    kit_.MoveCursor(shown.boxTop + place_.line, shown.boxLeft + 1 + place_.column);
    // The shape tells the typing mode: a block for overtyping, an underline for inserting.
    setCursorShape(overtype_ ? kBlockCursor : kLineCursor);
  } else {
    // The other modes show their choice by colour or brackets, so the cursor is hidden.
    setCursorShape(kLineCursor | kCursorOff);
  }
}

// The shape is set only when it changes: most keys keep it.
void Editor::setCursorShape(uint16_t shape) {
  // An empty drawn_ means the viewer routine may have changed the shape, so the remembered value
  // does not count then.
  if (drawn_ && shape == cursorShape_) return;
  kit_.SetCursorShape(shape);
  cursorShape_ = shape;
}

void Editor::drawList() {
  kit_.FillRect(kListTop, kListLeft, kListBottom, kListRight, kPanelAttr, kActivePage);
  kit_.DrawBox(kListTop, kListLeft, kListBottom, kListRight, 2, kPanelAttr, kActivePage);
  std::string title = pendingLink_ ? " The link's target: Enter picks it, Ins makes a new screen "
                                   : " Screens: Enter go  Ins add  F7 copy  F8 rename  Del delete  Ctrl-Up/Dn move ";
  kit_.PrintAt(title, kListTop, kListLeft + 2, kPanelAttr);
  int count = static_cast<int>(screens_.size());
  // The list scrolls no further than needed to show the selected screen: with 10 rows and the top
  // at 1, selecting 12 moves the top to 3.
  if (listSelected_ < listTop_) listTop_ = listSelected_;
  if (listSelected_ >= listTop_ + kListRows) listTop_ = listSelected_ - kListRows + 1;
  // When the list has become shorter the top moves back, so rows are not left empty while screens
  // remain above. With fewer screens than rows it is 1.
  listTop_ = std::clamp(listTop_, 1, std::max(1, count - kListRows + 1));
  for (int row = 0; row < kListRows && listTop_ + row <= count; ++row) {
    int number = listTop_ + row;
    const EditScreen& s = screens_[static_cast<size_t>(number - 1)];
    std::string number5 = std::to_string(number);
    // The number is set right in five columns, so 42 gets three blanks. The min keeps the unsigned
    // subtraction from wrapping for a longer number.
    number5.insert(0, 5 - std::min<size_t>(5, number5.size()), ' ');
    std::string line = number5 + "  " + Fitted(s.name, 24) + "  " + FirstLine(s);
    // The line is fitted to the space between the borders, so the bar of the selected screen runs
    // the whole width and the frame is not overwritten.
    kit_.PrintAt(Fitted(line, kListRight - kListLeft - 1), kListTop + 1 + row, kListLeft + 1,
                 number == listSelected_ ? kPickedAttr : kPanelAttr);
  }
}

// The screen's links (where, the text, the target) and below them the links
// of other screens that lead to it.
void Editor::drawLinks() {
  kit_.FillRect(kListTop, kListLeft, kListBottom, kListRight, kPanelAttr, kActivePage);
  kit_.DrawBox(kListTop, kListLeft, kListBottom, kListRight, 2, kPanelAttr, kActivePage);
  kit_.PrintAt(" Links of " + screen().name + " and links to it: Enter goes there ", kListTop, kListLeft + 2, kPanelAttr);
  std::vector<PlacedLink> entries = linkEntries();
  // No scroll position is kept here: past the first page the selected entry sits on the last row.
  // With 10 rows and entry 14 selected, the first shown is 5.
  int first = std::max(0, linkSelected_ - kListRows + 1);
  for (int row = 0; row < kListRows && first + row < static_cast<int>(entries.size()); ++row) {
    const PlacedLink& entry = entries[static_cast<size_t>(first + row)];
    const EditScreen& on = screens_[static_cast<size_t>(entry.screen - 1)];
    const EditLink& link = on.links[static_cast<size_t>(entry.link)];
    // Columns count from 1: a link at column 5 with length 3 asks for the line up to column 7 and
    // takes 3 characters from offset 4.
    std::string text = LineText(on, link.line, link.column - 1 + link.length)
                           .substr(static_cast<size_t>(std::max(0, link.column - 1)), static_cast<size_t>(link.length));
    bool known = link.target >= 1 && link.target <= static_cast<int>(screens_.size());
    std::string target = known ? screens_[static_cast<size_t>(link.target - 1)].name : "no screen";
    // An entry on this screen shows where it leads. One from another screen leads here by
    // definition, so it names the screen it stands on instead.
    std::string line = entry.screen == place_.screen
                           ? " here, line " + std::to_string(link.line) + ": " + Fitted(text, 30) + " -> " + target
                           : " from " + Fitted(on.name, 20) + " line " + std::to_string(link.line) + ": " + text;
    kit_.PrintAt(Fitted(line, kListRight - kListLeft - 1), kListTop + 1 + row, kListLeft + 1,
                 first + row == linkSelected_ ? kPickedAttr : kPanelAttr);
  }
  if (entries.empty()) kit_.PrintAt(" no links here, and none lead here", kListTop + 1, kListLeft + 1, kPanelAttr);
}

// Eight rows of backgrounds, sixteen columns of foregrounds; the swatch
// picked is bracketed.
void Editor::drawColours() {
  const int top = kColoursTop, left = kColoursLeft, bottom = kColoursBottom, right = kColoursRight;
  kit_.FillRect(top, left, bottom, right, kPanelAttr, kActivePage);
  kit_.DrawBox(top, left, bottom, right, 1, kPanelAttr, kActivePage);
  std::string title = std::string(" ") + ColourName(colourEdited_) + " colour " + std::to_string(colourPicked_) +
                      "   Tab: next   Enter: take ";
  kit_.PrintAt(title, top, left + 2, kPanelAttr);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      // The number shown in the title is put together here: background 1 and foreground 14 give
      // 30. Eight backgrounds are offered because the bit above them usually means blinking in
      // text mode.
      int attribute = background << 4 | foreground;
      // Both forms are three characters wide, matching the step of three columns, so moving the
      // brackets leaves no trace.
      std::string swatch = attribute == colourPicked_ ? "[\xFE]" : " \xFE ";
      kit_.PrintAt(swatch, top + 2 + background, left + 2 + foreground * 3, attribute);
    }
  }
}

// The 256 characters, sixteen to a row, the one picked in the bar's colour.
void Editor::drawGlyphs() {
  const int top = kGlyphsTop, left = kGlyphsLeft, bottom = kGlyphsBottom, right = kGlyphsRight;
  kit_.FillRect(top, left, bottom, right, kPanelAttr, kActivePage);
  kit_.DrawBox(top, left, bottom, right, 1, kPanelAttr, kActivePage);
  std::string title = " Character " + std::to_string(glyphPicked_) + "   Enter: type it ";
  kit_.PrintAt(title, top, left + 2, kPanelAttr);
  for (int code = 0; code < 256; ++code) {
    // The string is built with an explicit length, so character 0 is a one-character string and
    // not an empty one.
    std::string glyph(1, static_cast<char>(code));
    // The high four bits of the code choose the row and the low four the column, two cells apart:
    // code 65 is in row 4, column 1 of the table, at top + 6 and left + 4.
    kit_.PrintAt(glyph, top + 2 + code / 16, left + 2 + (code % 16) * 2, code == glyphPicked_ ? kPickedAttr : kPanelAttr);
  }
}

void Editor::drawKeys() {
  const int top = 4, left = 5, right = 76;
  // One row for the top border and one for each line of text come before the bottom border: the 20
  // lines put it at row 25, so another line in the table moves it further down.
  const int bottom = top + 1 + static_cast<int>(std::size(kKeyLines));
  kit_.FillRect(top, left, bottom, right, kPanelAttr, kActivePage);
  kit_.DrawBox(top, left, bottom, right, 2, kPanelAttr, kActivePage);
  kit_.PrintAt(" The editor's keys ", top, left + 2, kPanelAttr);
  for (size_t k = 0; k < std::size(kKeyLines); ++k)
    kit_.PrintAt(kKeyLines[k], top + 1 + static_cast<int>(k), left + 2, kPanelAttr);
}

}  // namespace editor
