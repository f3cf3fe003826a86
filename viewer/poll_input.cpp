// One look at the keyboard and the mouse in a pass of the viewing loop.
#include "screen/key_codes.hpp"
#include "viewer/viewer_core.hpp"

namespace viewer {

namespace {

screen::KeyCode FoldLetter(screen::KeyCode key) { return static_cast<screen::KeyCode>(key >= 'a' && key <= 'z' ? key - 32 : key); }

}  // namespace

screen::KeyCode ViewerCore::PollInput(ViewerState& state) {
  screen::KeyCode key = readKeyboard();
  if (key != screen::kNoKey || !options_.mouse) return key;
  return pollMouse(state);
}

screen::KeyCode ViewerCore::readKeyboard() {
  screen::KeyCode key = screen::kNoKey;
  do {
    key = options_.keys == KeySource::Bios ? kit_.ReadKey() : kit_.ReadConsoleKey();
  } while (key == screen::kNoKey && options_.waitForKey);
  return FoldLetter(key);
}

// A right press is Esc. A left press or a held left button selects the link
// under the mouse (a press on a mark's cell pages); the first poll that sees
// no button down after that follows the link under the mouse, if any.
screen::KeyCode ViewerCore::pollMouse(ViewerState& state) {
  int status = 0, count = 0, x = 0, y = 0;
  kit_.MousePresses(screen::kRightButton, status, count, x, y);
  if (count != 0) return screen::kEsc;
  int presses = 0;
  kit_.MousePresses(screen::kLeftButton, status, presses, x, y);
  int column = 0, row = 0, buttons = 0;
  kit_.MouseState(column, row, buttons);

  const ScreenView& view = state.view;
  screen::KeyCode key = screen::kNoKey;
  if ((buttons & screen::kLeftDown) != 0 || presses != 0) {
    state.dragging = -1;
    LinkAtMouse(state, row, column);
    if (presses != 0 && column == view.boxRight) {
      if (row == view.boxTop + 1) key = screen::kPgUp;
      if (row == view.boxBottom - 1) key = screen::kPgDn;
    }
  }
  if (buttons == 0 && state.dragging != 0) {
    state.dragging = 0;
    if (LinkAtMouse(state, row, column) != 0) key = screen::kEnter;
  }
  return key;
}

int LinkAtMouse(ViewerState& state, int row, int column) {
  const ScreenView& view = state.view;
  for (int k = 1; k <= view.slotCount; ++k) {
    const ViewLink& link = view.link(k);
    int first = view.boxLeft + link.column + 1;
    if (view.boxTop + link.line == row && column >= first && column <= first + link.length) {
      state.selected = static_cast<int16_t>(k);
      return k;
    }
  }
  return 0;
}

}  // namespace viewer
