// The viewing loop: every pass shows the selection, looks at the input once
// and carries the key out, until the key that leaves (Esc, or a right click).
// It never waits unless the options say so.
#include "viewer/viewer_core.hpp"
#include "viewer/viewer_keys.hpp"

namespace viewer {

screen::KeyCode ViewerCore::ViewingPass(ViewerState& state) {
  UpdateHighlight(state.view, state.selected);
  screen::KeyCode key = PollInput(state);
  ApplyKey(state, key);
  return key;
}

void ViewerCore::RunViewingLoop(ViewerState& state) {
  while (!KeyDoes(ViewingPass(state), KeyAction::Leave)) {
  }
}

}  // namespace viewer
