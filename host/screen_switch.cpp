#include "host/screen_switch.hpp"

namespace host {

namespace {

constexpr int kPassedColours = 256;

bool sameCells(const pc::TextScreen& a, const pc::TextScreen& b) {
  return a.rows == b.rows && a.columns == b.columns && a.cells == b.cells;
}

}  // namespace

void ScreenSwitch::attach(ChildScreen* child, TerminalSize size, std::string& out) {
  if (child_ && (shown_ == Shown::Child || shown_ == Shown::Covered)) {
    child_->leaveToPainter(out);
    if (shown_ == Shown::Child) painter_.adopt(child_->mirrored(), size);
  }
  child_ = child;
  shown_ = Shown::Unknown;
  touched_.clear();
}

void ScreenSwitch::forget() {
  painter_.forget();
  shown_ = Shown::Unknown;
}

bool ScreenSwitch::childOwns(const pc::TextScreen& screen) const {
  return child_ && sameCells(screen, child_->mirrored());
}

bool ScreenSwitch::passesThrough(const pc::TextScreen& screen, TerminalSize size) const {
  return size.rows == screen.rows && size.columns == screen.columns && caps_.colours >= kPassedColours &&
         !caps_.cursorAddress.empty();
}

int ScreenSwitch::paint(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  if (!child_) return painter_.paint(screen, size, out);
  if (!passesThrough(screen, size)) {
    child_->dropOutput();
    if (shown_ == Shown::Child || shown_ == Shown::Covered) {
      child_->leaveToPainter(out);
      painter_.forget();
    }
    shown_ = Shown::Painted;
    return painter_.paint(screen, size, out);
  }
  if (!childOwns(screen)) return paintOver(screen, size, out);
  if (shown_ == Shown::Child) {
    out += child_->takeOutput();
    return 0;
  }
  // The screen is the child's again: what the painter wrote, or all of it
  // when the terminal's contents are not known, is repainted by the child.
  std::vector<bool> rows = shown_ == Shown::Covered ? touched_ : std::vector<bool>(static_cast<size_t>(screen.rows), true);
  rows.resize(static_cast<size_t>(screen.rows), false);
  child_->giveBack(rows, out);
  touched_.clear();
  shown_ = Shown::Child;
  return 0;
}

// A resident program draws over the child: the painter starts from what
// the child showed, in the terminal's modes it writes in.
int ScreenSwitch::paintOver(const pc::TextScreen& screen, TerminalSize size, std::string& out) {
  child_->dropOutput();
  if (shown_ == Shown::Child) {
    child_->leaveToPainter(out);
    painter_.adopt(child_->mirrored(), size);
    touched_.assign(static_cast<size_t>(screen.rows), false);
  } else if (shown_ != Shown::Covered) {
    child_->leaveToPainter(out);
    painter_.forget();
    touched_.assign(static_cast<size_t>(screen.rows), true);
  }
  shown_ = Shown::Covered;
  return painter_.paint(screen, size, out, touched_);
}

}  // namespace host
