#include "programs/editor/shift_at_press.hpp"

#include "pc/keyboard/keys.hpp"
#include "screen/program.hpp"

namespace editor {

namespace {

constexpr uint8_t kKeyboardVector = 0x09;
constexpr uint16_t kKeyboardData = 0x60;
constexpr uint8_t kShiftBits = 0x03;  // right and left Shift
constexpr size_t kMostNoted = 64;      // more than the BIOS buffer holds

}  // namespace

bool IsCursorScan(uint8_t scan) {
  namespace keys = pc::keys;
  return scan == keys::kUp || scan == keys::kDown || scan == keys::kLeft || scan == keys::kRight ||
         scan == keys::kHome || scan == keys::kEnd;
}

ShiftAtPress::ShiftAtPress(pc::Machine& machine, pc::FarPtr handlerAt)
    : machine_(machine), handlerAt_(handlerAt), previous_(screen::GetVector(machine, kKeyboardVector)) {
  machine_.place(handlerAt_, "TXED shift at a cursor key", [this](pc::Regs& r) { keyCame(r); });
  screen::SetVector(machine_, kKeyboardVector, handlerAt_);
}

ShiftAtPress::~ShiftAtPress() { screen::SetVector(machine_, kKeyboardVector, previous_); }

// A make code of a cursor key: the shift flags as they are now. The key
// goes on to the BIOS either way, as if the interrupt had come to it.
void ShiftAtPress::keyCame(pc::Regs& r) {
  uint8_t scan = machine_.in(kKeyboardData);
  if (IsCursorScan(scan)) {
    pc::Regs shifts;
    shifts.setAh(0x02);
    machine_.interrupt(0x16, shifts);
    if (noted_.size() == kMostNoted) noted_.pop_front();
    noted_.push_back(shifts.al() & kShiftBits);
  }
  machine_.cli();
  machine_.jump(previous_, r);
}

uint8_t ShiftAtPress::takeOldest() {
  if (noted_.empty()) return 0;
  uint8_t shifts = noted_.front();
  noted_.pop_front();
  return shifts;
}

}  // namespace editor
