#include "host/paint/painter.hpp"

#include "host/paint/frame_painter.hpp"
#include "host/paint/hint_line.hpp"

namespace host {

namespace {

ColourDepth depthOf(const TerminalCapabilities& caps) {
  return depthFor(caps.hasColours(), caps.colours, caps.pairs);
}

// The cursor among the rows shown.
WantedCursor wantedCursor(const pc::TextScreen& screen, const ScreenPlace& place) {
  int row = screen.cursorRow - place.firstRow;
  bool shown = row >= 0 && row < place.rows && screen.cursorColumn >= 0 && screen.cursorColumn < screen.columns;
  return {row, screen.cursorColumn, screen.cursorVisible && shown};
}

// The looks of the rows shown.
std::vector<CellLook> wantedLooks(const CellLooks& looks, const pc::TextScreen& screen, const ScreenPlace& place) {
  std::vector<CellLook> wanted(static_cast<size_t>(place.rows * screen.columns));
  size_t first = static_cast<size_t>(place.firstRow * screen.columns);
  for (size_t i = 0; i < wanted.size(); ++i) wanted[i] = looks.of(screen.cells[first + i]);
  return wanted;
}

}  // namespace

// Below the message: what the user can do about it.
constexpr const char* kHowToGoOn = "Enlarge it to go on; Ctrl-C ends the run.";
constexpr const char* kHowToGoOnUnderAProgram = "Enlarge it to go on.";

std::string tooSmallMessage(int columnsNeeded, int rowsNeeded, int columns, int rows) {
  return "Tarvix needs a terminal of at least " + std::to_string(columnsNeeded) + " x " + std::to_string(rowsNeeded) +
         " (now " + std::to_string(columns) + " x " + std::to_string(rows) + ")";
}

ScreenPainter::ScreenPainter(const TerminalCapabilities& caps, bool monochromeAdapter)
    : caps_(caps), depth_(depthOf(caps)), looks_(depth_, monochromeAdapter, caps.noColourVideo) {}

void ScreenPainter::forget() {
  frame_.forget();
  started_ = false;
}

int ScreenPainter::paint(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  return paintMarking(screen, size, out, nullptr);
}

// The other writer drew the screen whole at the terminal's top left.
void ScreenPainter::adopt(const pc::TextScreen& screen, TerminalSize size) {
  message_.clear();
  size_ = size;
  place_ = ScreenPlace{0, 0, 0, screen.rows};
  shown_ = TerminalState(screen.rows, screen.columns, size.rows, size.columns);
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    shown_.cells[i] = looks_.of(screen.cells[i]);
    shown_.known[i] = 1;
  }
  frame_.remember(screen);
  started_ = true;
}

namespace {

// Marks the screen rows (the first shown being `firstRow`) where the
// terminal's cells change from `before` to `after` or where a cell was not
// known or not as wanted before.
void markTouchedRows(const TerminalState& before, const TerminalState& after, const std::vector<CellLook>& wanted,
                     int firstRow, int screenRows, std::vector<bool>& touched) {
  touched.resize(static_cast<size_t>(screenRows), false);
  bool sameShape = before.rows == after.rows && before.columns == after.columns;
  for (int r = 0; r < after.rows; ++r) {
    size_t row = static_cast<size_t>(firstRow + r);
    for (int c = 0; c < after.columns && !touched[row]; ++c) {
      size_t i = after.at(r, c);
      bool changed = !sameShape || !before.showsAlready(r, c, wanted[i]) || before.cells[i] != after.cells[i] ||
                     before.known[i] != after.known[i];
      if (changed) touched[row] = true;
    }
  }
}

}  // namespace

int ScreenPainter::paint(const pc::TextScreen& screen, TerminalSize size, std::string& out,
                         std::vector<bool>& touched) {
  return paintMarking(screen, size, out, &touched);
}

int ScreenPainter::paintMarking(const pc::TextScreen& screen, TerminalSize size, std::string& out,
                                std::vector<bool>* touched) {
  if (size.columns < screen.columns || size.rows < fewestRowsFor(screen.rows)) {
    showTooSmall(screen, size, out);
    return 0;
  }
  if (!message_.empty() || size != size_) {
    message_.clear();
    size_ = size;
    forget();
  }
  int changed = frame_.changedCount(screen);
  if (changed == 0 && !frame_.cursorChanged(screen)) return 0;
  ScreenPlace place = placeFor(screen, size);
  bool samePlace = shown_.rows == place.rows && shown_.columns == screen.columns && shown_.top == place.top &&
                   shown_.left == place.left;
  if (!started_ || !samePlace) startAfresh(screen, place, size, out);
  place_ = place;
  std::vector<CellLook> wanted = wantedLooks(looks_, screen, place);
  if (!touched) {
    paintFrame(caps_, shown_, wanted, wantedCursor(screen, place), out);
  } else {
    TerminalState before = shown_;
    paintFrame(caps_, shown_, wanted, wantedCursor(screen, place), out);
    markTouchedRows(before, shown_, wanted, place.firstRow, screen.rows, *touched);
  }
  frame_.remember(screen);
  return changed;
}

// Where the screen stands for this frame; on a terminal one row short, the
// rows shown follow the cursor and the rows that changed since the last.
ScreenPlace ScreenPainter::placeFor(const pc::TextScreen& screen, TerminalSize size) const {
  int firstRow = 0;
  if (size.rows < screen.rows)
    firstRow = firstRowToShow(screen, size.rows, place_.firstRow, frame_.changedRows(screen));
  return placeScreen(size, screen.rows, screen.columns, !hintLine_.empty(), topLeft_, firstRow);
}

// The terminal cleared in its own colours: what lies around the PC screen
// on a larger terminal stays blank, but for the hint line below it.
void ScreenPainter::startAfresh(const pc::TextScreen& screen, const ScreenPlace& place, TerminalSize size,
                                std::string& out) {
  shown_ = TerminalState(place.rows, screen.columns, size.rows, size.columns, place.top, place.left);
  out += caps_.resetRendition + caps_.clearScreen;
  shown_.brush.pen = Pen{};
  if (!caps_.clearScreen.empty()) shown_.brush.cursor = CursorSpot{0, 0, true, false};
  started_ = true;
  drawHintLine(caps_, hintLine_, place.top + place.rows, place.left, screen.columns, size, shown_.brush, out);
}

void ScreenPainter::showTooSmall(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  std::string message = tooSmallMessage(screen.columns, fewestRowsFor(screen.rows), size.columns, size.rows);
  if (message == message_) return;
  message_ = message;
  forget();
  out += caps_.resetRendition + caps_.clearScreen + caps_.cursorInvisible + message + "\r\n" +
         (ctrlCToProgram_ ? kHowToGoOnUnderAProgram : kHowToGoOn);
}

}  // namespace host
