// Drawing a screen's window over the caller's screen, and the bar of the
// selected link with the hardware cursor on it.
#include <cstdlib>

#include "viewer/viewer_core.hpp"

namespace viewer {

namespace {

constexpr int kShadowAttr = 8;  // dark grey on black
constexpr char kDownMark = 25;  // the down arrow
constexpr char kUpMark = 24;    // the up arrow
constexpr uint16_t kCursorOff = 0x2000;  // bit 5 of the start scan line
constexpr int kAttributesKept = 255;
constexpr int kActivePage = -1;

}  // namespace

void ViewerCore::hideCursor() { kit_.SetCursorShape(screen::cursorShape(kit_.GetCursor()) | kCursorOff); }

void ViewerCore::showCursor() {
  kit_.SetCursorShape(static_cast<uint16_t>(screen::cursorShape(kit_.GetCursor()) & ~kCursorOff));
}

void ViewerCore::DrawWindow(const ScreenView& view, std::span<const uint16_t> savedScreen, bool hasHistory) {
  kit_.RestoreRect(1, 1, kScreenRows, kScreenColumns, savedScreen);
  if (options_.mouse) kit_.MouseHide();
  kit_.FillRect(view.boxTop, view.boxLeft, view.boxBottom, view.boxRight, view.textColor, kActivePage);
  kit_.DrawBox(view.boxTop, view.boxLeft, view.boxBottom, view.boxRight, std::abs(view.boxType), view.boxColor,
               kActivePage);
  if (view.boxType < 0) {
    kit_.PaintRect(view.boxTop + 1, view.boxRight + 1, view.boxBottom, view.boxRight + 2, kShadowAttr);
    kit_.PaintRect(view.boxBottom + 1, view.boxLeft + 2, view.boxBottom + 1, view.boxRight + 2, kShadowAttr);
  }
  // The marks take the place of the right border beside the last and the
  // first text line; in a one-line window the up mark, written last, shows.
  if (view.autoLink != 0) {
    kit_.MoveCursor(view.boxBottom - 1, view.boxRight);
    kit_.PrintAttr(std::string_view(&kDownMark, 1), view.markAttr);
  }
  if (hasHistory) {
    kit_.MoveCursor(view.boxTop + 1, view.boxRight);
    kit_.PrintAttr(std::string_view(&kUpMark, 1), view.markAttr);
  }
  for (int k = 1; k <= view.slotCount; ++k) PaintLink(view, k, view.linkColor);
  // Characters only: the text shows in the text colour, link texts on their bars.
  kit_.MoveCursor(view.boxTop + 1, view.boxLeft + 2);
  kit_.PrintLines(view.text, view.lines, 1, view.width - 1, kAttributesKept, kActivePage);
  if (options_.mouse) kit_.MouseShow();
}

void ViewerCore::PaintLink(const ScreenView& view, int k, int attribute) {
  const ViewLink& link = view.link(k);
  int row = view.boxTop + link.line;
  int column = view.boxLeft + link.column;
  kit_.PaintRect(row, column, row, column + link.length + 1, attribute);
}

// Mouse builds paint only a changed selection, so an idle pass writes
// nothing; the others repaint the bar and set the cursor on every pass.
void ViewerCore::UpdateHighlight(ScreenView& view, int selected) {
  if (view.slotCount == 0) {
    hideCursor();
    return;
  }
  if (options_.mouse && selected == view.highlighted) return;
  if (view.highlighted != 0 && view.highlighted != selected) PaintLink(view, view.highlighted, view.linkColor);
  PaintLink(view, selected, view.selectAttr);
  view.highlighted = static_cast<int16_t>(selected);
  const ViewLink& link = view.link(selected);
  kit_.MoveCursor(view.boxTop + link.line, view.boxLeft + link.column + 1);
  showCursor();
}

void ViewerCore::ShowScreen(ViewerState& state, bool keepSelection) {
  if (!keepSelection) state.selected = 1;
  state.currentScreen = ScreenToShow(state.currentScreen, state.file.header);
  state.view = LoadScreen(state.file, state.currentScreen, state.placement, state.overrides);
  // A remembered selection the screen does not have (a resident history
  // kept over a changed help file) falls back on link 1.
  if (state.selected < 1 || state.selected > state.view.slotCount) state.selected = 1;
  DrawWindow(state.view, state.savedScreen, state.history.count > 0);
}

}  // namespace viewer
