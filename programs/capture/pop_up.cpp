// The pop-up: the name window over the top three rows, the screen given back
// exactly as the interrupted program left it, then the screen saved.
#include <vector>

#include "programs/capture/name_window.hpp"
#include "programs/capture/screen_image.hpp"
#include "programs/capture/txsave.hpp"
#include "screen/bios_data.hpp"
#include "screen/kit.hpp"

namespace capture {

namespace {

uint16_t VideoSegment(pc::Machine& machine) {
  uint8_t crtc = machine.memory().read8(screen::bios_data::kSegment, screen::bios_data::kCrtcPortLow);
  return crtc == screen::bios_data::kMonochromeCrtc ? screen::kMonochromeSegment : screen::kColourSegment;
}

void CopyBytes(pc::Memory& memory, pc::FarPtr from, pc::FarPtr to, uint16_t count) {
  std::vector<uint8_t> bytes(count);
  memory.read(from.seg, from.off, bytes);
  memory.write(to.seg, to.off, bytes);
}

}  // namespace

void TxSave::PopUp(resident::ResidentEngine& engine) {
  pc::Memory& memory = machine_->memory();
  screen::Kit kit(*machine_, process_.dataSeg);
  uint16_t video = VideoSegment(*machine_);
  CopyBytes(memory, {0, video}, {0, topRows_}, kTopRowsBytes);
  screen::CursorState saved = kit.GetCursor();

  std::array<std::string, kWindowRows> lines = NameWindowLines();
  for (int row = 1; row <= kWindowRows; ++row)
    kit.PrintAt(lines[static_cast<size_t>(row - 1)], row, 1, kWindowAttribute);
  field_ = BlankNameField();
  kit.MoveCursor(kNameRow, kNameColumn);
  kit.EditField(field_, kNameAttribute);
  AddScreenExtension(field_);

  CopyBytes(memory, {0, topRows_}, {0, video}, kTopRowsBytes);
  kit.SetCursor(saved);
  if (!IsBlank(field_)) SaveScreen(engine, video);
  engine.PopDown();
}

// A failure is recorded in lastError and nothing is shown: the pop-up ends
// as after a successful save.
void TxSave::SaveScreen(resident::ResidentEngine& engine, uint16_t videoSegment) {
  engine.HookCriticalError();
  ImageArea area{{kImageHeaderAt, process_.dataSeg}, {kFileNameAt, process_.dataSeg},
                 {kScratchNameAt, process_.dataSeg}};
  uint16_t failure = WriteScreenImage(*machine_, area, FileNameOf(field_), videoSegment);
  if (failure != 0) engine.SetLastError(failure);
  engine.UnhookCriticalError();
}

}  // namespace capture
