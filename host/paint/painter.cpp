#include "host/paint/painter.hpp"

#include "host/paint/frame_painter.hpp"
#include "host/paint/hint_line.hpp"

namespace host {

namespace {

ColourDepth depthOf(const TerminalCapabilities& caps) {
  return depthFor(caps.hasColours(), caps.colours, caps.pairs);
}

WantedCursor wantedCursor(const pc::TextScreen& screen) {
  bool onScreen = screen.cursorRow >= 0 && screen.cursorRow < screen.rows && screen.cursorColumn >= 0 &&
                  screen.cursorColumn < screen.columns;
  return {screen.cursorRow, screen.cursorColumn, screen.cursorVisible && onScreen};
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

void ScreenPainter::adopt(const pc::TextScreen& screen, TerminalSize size) {
  message_.clear();
  size_ = size;
  shown_ = TerminalState(screen.rows, screen.columns, size.rows, size.columns);
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    shown_.cells[i] = looks_.of(screen.cells[i]);
    shown_.known[i] = 1;
  }
  frame_.remember(screen);
  started_ = true;
}

namespace {

// Marks the rows where the terminal's cells change from `before` to `after`
// or where a cell was not known or not as wanted before.
void markTouchedRows(const TerminalState& before, const TerminalState& after, const std::vector<CellLook>& wanted,
                     std::vector<bool>& touched) {
  touched.resize(static_cast<size_t>(after.rows), false);
  bool sameShape = before.rows == after.rows && before.columns == after.columns;
  for (int r = 0; r < after.rows; ++r) {
    for (int c = 0; c < after.columns && !touched[static_cast<size_t>(r)]; ++c) {
      size_t i = after.at(r, c);
      bool changed = !sameShape || !before.showsAlready(r, c, wanted[i]) || before.cells[i] != after.cells[i] ||
                     before.known[i] != after.known[i];
      if (changed) touched[static_cast<size_t>(r)] = true;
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
  if (size.columns < screen.columns || size.rows < screen.rows) {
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
  if (!started_ || shown_.rows != screen.rows || shown_.columns != screen.columns) startAfresh(screen, size, out);
  std::vector<CellLook> wanted(screen.cells.size());
  for (size_t i = 0; i < wanted.size(); ++i) wanted[i] = looks_.of(screen.cells[i]);
  if (!touched) {
    paintFrame(caps_, shown_, wanted, wantedCursor(screen), out);
  } else {
    TerminalState before = shown_;
    paintFrame(caps_, shown_, wanted, wantedCursor(screen), out);
    markTouchedRows(before, shown_, wanted, *touched);
  }
  frame_.remember(screen);
  return changed;
}

// The terminal cleared in its own colours: what lies beside and below the
// PC screen on a larger terminal stays blank.
void ScreenPainter::startAfresh(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  shown_ = TerminalState(screen.rows, screen.columns, size.rows, size.columns);
  out += caps_.resetRendition + caps_.clearScreen;
  shown_.brush.pen = Pen{};
  if (!caps_.clearScreen.empty()) shown_.brush.cursor = CursorSpot{0, 0, true, false};
  started_ = true;
  drawHintLine(caps_, hintLine_, screen.rows, size, shown_.brush, out);
}

void ScreenPainter::showTooSmall(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  std::string message = tooSmallMessage(screen.columns, screen.rows, size.columns, size.rows);
  if (message == message_) return;
  message_ = message;
  forget();
  out += caps_.resetRendition + caps_.clearScreen + caps_.cursorInvisible + message + "\r\n" +
         (ctrlCToProgram_ ? kHowToGoOnUnderAProgram : kHowToGoOn);
}

}  // namespace host
