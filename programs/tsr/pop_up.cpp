// The pop-up: the interrupted program's screen, cursor and mouse saved, the
// screen named by the word under the cursor shown and navigated until Esc,
// everything given back, and the interrupted program resumed.
#include "programs/tsr/context_lookup.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace tsr {

namespace {

constexpr uint16_t kMouseStateSize = 0x15;
constexpr uint16_t kSaveMouseState = 0x16;
constexpr uint16_t kRestoreMouseState = 0x17;
constexpr int kInverted = -2;

}  // namespace

void ResidentViewer::PopUp(resident::ResidentEngine& engine) {
  kit_->SaveRect(1, 1, viewer::kScreenRows, viewer::kScreenColumns, state_.savedScreen);
  state_.savedCursor = kit_->GetCursor();
  SaveMouseState();
  engine.HookCriticalError();
  BoundHelp help = OpenBoundHelp(*files_, helpPath_);
  if (help.good) {
    state_.file = {files_.get(), help.handle, help.header};
    View();
  } else {
    // The program file was moved, renamed or replaced since installation.
    if (help.error != 0) engine.SetLastError(static_cast<uint16_t>(help.error));
    Bell();
  }
  if (help.handle != -1) {
    int16_t ignored = 0;
    files_->close(help.handle, ignored);
  }
  engine.UnhookCriticalError();
  RestoreMouseState();
  kit_->RestoreRect(1, 1, viewer::kScreenRows, viewer::kScreenColumns, state_.savedScreen);
  kit_->SetCursor(state_.savedCursor);
  engine.PopDown();
}

void ResidentViewer::View() {
  state_.currentScreen = ContextScreen(*kit_, *files_, state_.file.handle, state_.file.header);
  PrepareMouse();
  core_->ShowScreen(state_, false);
  core_->RunViewingLoop(state_);
}

// Only with the driver found at installation, and only a state that fits the buffer.
void ResidentViewer::SaveMouseState() {
  if (!build_.core.mouse || kit_->mouseSetup().present == 0) return;
  uint16_t ax = kMouseStateSize, bx = 0, cx = 0, dx = 0;
  kit_->MouseCall(ax, bx, cx, dx);
  if (bx == 0 || bx > kMouseStateCapacity) return;
  mouseStateBytes_ = bx;
  ax = kSaveMouseState;
  dx = kMouseStateAt;
  kit_->MouseCall(ax, bx, cx, dx);
}

void ResidentViewer::RestoreMouseState() {
  if (mouseStateBytes_ == 0) return;
  uint16_t ax = kRestoreMouseState, bx = mouseStateBytes_, cx = 0, dx = kMouseStateAt;
  kit_->MouseCall(ax, bx, cx, dx);
  mouseStateBytes_ = 0;
}

// The cell under the mouse shows inverted; right-button presses made before
// the pop-up are not taken for Esc.
void ResidentViewer::PrepareMouse() {
  if (!build_.core.mouse) return;
  kit_->MouseTextCursor(kInverted, kInverted);
  kit_->MouseShow();
  int status = 0, count = 0, x = 0, y = 0;
  kit_->MousePresses(screen::kRightButton, status, count, x, y);
  int column = 0, row = 0, buttons = 0;
  kit_->MouseState(column, row, buttons);
}

}  // namespace tsr
