// The viewing loop: every pass shows the selection, looks at the input once
// and carries the key out, until Esc. It never waits unless the options say so.
#include "screen/key_codes.hpp"
#include "viewer/viewer_core.hpp"

namespace viewer {

screen::KeyCode ViewerCore::ViewingPass(ViewerState& state) {
  UpdateHighlight(state.view, state.selected);
  screen::KeyCode key = PollInput(state);
  ApplyKey(state, key);
  return key;
}

void ViewerCore::RunViewingLoop(ViewerState& state) {
  while (ViewingPass(state) != screen::kEsc) {
  }
}

}  // namespace viewer
