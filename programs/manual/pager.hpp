#pragma once
// The pager: the manual 23 lines at a time on rows 2 to 24, under a title bar
// with the page indicator, over the PageStore.
#include "programs/manual/manual_file.hpp"
#include "programs/manual/page_store.hpp"
#include "programs/manual/screen_parts.hpp"

namespace manual {

constexpr int kViewRows = 23;  // rows 2 to 24

class Pager {
 public:
  Pager(DocsScreen& screen, Manual& manual, PageStore& store) : screen_(screen), manual_(manual), store_(store) {}

  // Shows the manual from its start until Esc.
  void run();

 private:
  static constexpr int kNever = -999;  // a top the view can never have

  void drawFrame();
  void clampTop();
  void redraw();
  void askPage();
  void applyKey(screen::KeyCode key);
  int lastTop() const { return manual_.pageCount() * kSlotLines - kViewRows - 1; }

  DocsScreen& screen_;
  Manual& manual_;
  PageStore& store_;
  int top_ = 1;
  int drawnTop_ = kNever;
  int base_ = kNever;
};

}  // namespace manual
