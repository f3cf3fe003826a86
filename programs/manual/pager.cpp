/*
 * Scrolls through the manual by keyboard. A key only changes top_; the loop then brings it back
 * into range and redraws if it differs from what is on the screen. The redraw refills the page
 * store only when the view no longer lies inside it.
 */
#include "programs/manual/pager.hpp"

#include <string>

#include "programs/manual/store_filling.hpp"
#include "screen/key_codes.hpp"

namespace manual {

namespace {

using screen::kDown;
using screen::kEnd;
using screen::kEsc;
using screen::kF1;
using screen::kHome;
using screen::kPgDn;
using screen::kPgUp;
using screen::kUp;

// One less than the 23 rows shown, so one line stays in view.
constexpr int kPageStep = 22;

constexpr const char* kPagerHelp = "     Up  Dn  PgUp  PgDn  Home  End          F1-Page#        Esc-Quit";

}  // namespace

void Pager::run() {
  drawFrame();
  top_ = 1;
  // Forces a full redraw and refill on each run, as the store may have been used for printing
  // since.
  drawnTop_ = kNever;
  base_ = kNever;
  for (;;) {
    clampTop();
    if (top_ != drawnTop_) redraw();
    screen::KeyCode key = screen_.waitKey();
    if (key == kEsc) return;
    applyKey(key);
  }
}

void Pager::drawFrame() {
  screen_.writeAt(1, 1, Bar(manual_.title()), kWindowColour);
  screen_.writeAt(1, 62, "Page      of", kWindowColour);
  screen_.writeAt(1, 76, NumberText(manual_.pageCount()), kWindowColour);
  screen_.statusLine(kPagerHelp);
  screen_.kit().FillRect(2, 1, 24, 80, kTextColour, 0);
}

void Pager::clampTop() {
  if (top_ < 1) top_ = 1;
  if (top_ >= lastTop() + 1) top_ = lastTop();
}

void Pager::redraw() {
  // Row 2 reads store line top_ + 1 - base_ and row 24 line top_ + 23 - base_; the two tests keep
  // both within 1 to 128.
  if (top_ < base_ || top_ + kViewRows > base_ + kStoreLines) {
    base_ = FillStore(store_, top_, manual_.pageCount(),
                      [this](int page, int slot) { manual_.LoadPage(page, slot, store_); });
  }
  // The indicator changes before the new page reaches the top: top_ 40 gives 63 / 64 + 1 = 1, top_
  // 41 gives 2.
  screen_.writeAt(1, 67, NumberField((top_ + kViewRows) / kSlotLines + 1), kWindowColour);
  for (int row = 2; row <= kViewRows + 1; ++row) screen_.writeAt(row, 1, store_.line(top_ + row - 1 - base_), kTextColour);
  drawnTop_ = top_;
}

void Pager::applyKey(screen::KeyCode key) {
  switch (key) {
    case kUp: --top_; break;
    case kDown: ++top_; break;
    case kPgUp: top_ -= kPageStep; break;
    case kPgDn: top_ += kPageStep; break;
    case kHome: top_ = 1; break;
    // One too far on purpose; clampTop brings it back to lastTop().
    case kEnd: top_ = lastTop() + 1; break;
    case kF1: askPage(); break;
    default: break;
  }
}

// The page-number prompt: line 1 of the page typed comes to row 2.
void Pager::askPage() {
  screen_.window(9, 20, 11, 60, kWindowColour);
  screen_.kit().PrintAt("Enter Page Number:", 10, 22, kWindowColour);
  screen_.kit().MoveCursor(10, 41);
  std::string field = "   ";
  screen_.kit().EditField(field, kWindowColour);
  int page = ReadNumber(field);
  // The prompt has covered part of the text, so it is redrawn even if top_ stays the same.
  drawnTop_ = kNever;
  // Page 3 gives 128. Page 1 gives 0, which clampTop raises to 1, and it also limits a page number
  // beyond the end.
  if (page != 0) top_ = page * kSlotLines - kSlotLines;
  screen_.statusLine(kPagerHelp);
}

}  // namespace manual
