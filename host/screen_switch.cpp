#include "host/screen_switch.hpp"

#include <algorithm>

namespace host {

namespace {

constexpr int kPassedColours = 256;

bool sameCells(const pc::TextScreen& a, const pc::TextScreen& b) {
  return a.rows == b.rows && a.columns == b.columns && a.cells == b.cells;
}

bool holds(TerminalSize size, TerminalSize least) { return size.rows >= least.rows && size.columns >= least.columns; }

std::string cursorTo(int row, int column) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

void ScreenSwitch::attach(ChildScreen* child, TerminalSize size, std::string& out) {
  if (child_ && (shown_ == Shown::Child || shown_ == Shown::Covered)) {
    takeNoticeAway(out);
    child_->leaveToPainter(out);
    if (shown_ == Shown::Child) painter_.adopt(child_->whole(), size);
  }
  child_ = child;
  shown_ = Shown::Unknown;
  touched_.clear();
}

void ScreenSwitch::forget() {
  painter_.forget();
  shown_ = Shown::Unknown;
  noticeShown_ = false;
}

bool ScreenSwitch::childOwns(const pc::TextScreen& screen) const {
  return child_ && sameCells(screen, child_->mirrored());
}

bool ScreenSwitch::passesThrough(TerminalSize size) const {
  return child_ && size == child_->size() && holds(size, kLeast) && caps_.colours >= kPassedColours &&
         !caps_.cursorAddress.empty();
}

ScreenSpot ScreenSwitch::pcScreenAt(TerminalSize size) const {
  if (!child_ || !holds(size, kLeast)) return {};
  return child_->window();
}

int ScreenSwitch::paint(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  if (!child_) return painter_.paint(screen, size, out);
  if (child_->size() != childSizeIn(size)) {
    child_->resize(childSizeIn(size));
    if (shown_ == Shown::Child) shown_ = Shown::Unknown;
  }
  if (!passesThrough(size)) {
    child_->dropOutput();
    if (shown_ == Shown::Child || shown_ == Shown::Covered) {
      takeNoticeAway(out);
      child_->leaveToPainter(out);
      painter_.forget();
    }
    shown_ = Shown::Painted;
    notice_.clear();
    return painter_.paint(holds(size, kLeast) ? overChild(screen) : screen, size, out);
  }
  if (!childOwns(screen)) return paintOver(screen, size, out);
  if (shown_ == Shown::Child) {
    std::string output = child_->takeOutput();
    if (!output.empty()) takeNoticeAway(out);
    out += output;
    return 0;
  }
  // The screen is the child's again: what the painter wrote, or all of it
  // when the terminal's contents are not known, is repainted by the child.
  int rowCount = child_->size().rows;
  std::vector<bool> rows = shown_ == Shown::Covered ? touched_ : std::vector<bool>(static_cast<size_t>(rowCount), true);
  rows.resize(static_cast<size_t>(rowCount), false);
  child_->giveBack(rows, out);
  touched_.clear();
  shown_ = Shown::Child;
  sayNotice(out);
  return 0;
}

// A resident program draws over the child: the painter starts from what
// the child showed, in the terminal's modes it writes in.
int ScreenSwitch::paintOver(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  child_->dropOutput();
  int rowCount = child_->whole().rows;
  if (shown_ == Shown::Child) {
    takeNoticeAway(out);
    child_->leaveToPainter(out);
    painter_.adopt(child_->whole(), size);
    touched_.assign(static_cast<size_t>(rowCount), false);
  } else if (shown_ != Shown::Covered) {
    child_->leaveToPainter(out);
    painter_.forget();
    touched_.assign(static_cast<size_t>(rowCount), true);
  }
  shown_ = Shown::Covered;
  return painter_.paint(overChild(screen), size, out, touched_);
}

// The child's screen as the mirror has it, with `screen` (video memory)
// over the window it shows; the cursor is video memory's.
pc::TextScreen ScreenSwitch::overChild(const pc::TextScreen& screen) const {
  pc::TextScreen whole = child_->whole();
  ScreenSpot at = child_->window();
  int rows = std::min(screen.rows, whole.rows - at.row);
  int columns = std::min(screen.columns, whole.columns - at.column);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      whole.cells[static_cast<size_t>((at.row + row) * whole.columns + at.column + column)] = screen.cell(row, column);
  whole.cursorRow = at.row + screen.cursorRow;
  whole.cursorColumn = at.column + screen.cursorColumn;
  whole.cursorVisible = screen.cursorVisible && screen.cursorRow < rows && screen.cursorColumn < columns;
  whole.cursorShape = screen.cursorShape;
  return whole;
}

// Said once, on the last row in reverse video, the cursor, pen and
// character sets kept as the child's (saved and restored around it).
void ScreenSwitch::sayNotice(std::string& out) {
  if (notice_.empty()) return;
  TerminalSize size = child_->size();
  std::string line = notice_.substr(0, static_cast<size_t>(std::max(size.columns - 1, 0)));
  out += "\0337" + cursorTo(size.rows - 1, 0) + "\033[0;7m" + line + "\0338";
  notice_.clear();
  noticeShown_ = true;
}

// The last row erased as the child's screen has it before its first output.
void ScreenSwitch::takeNoticeAway(std::string& out) {
  if (!noticeShown_) return;
  out += "\0337" + cursorTo(child_->size().rows - 1, 0) + "\033[0m\033[2K\0338";
  noticeShown_ = false;
}

}  // namespace host
