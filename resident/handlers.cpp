// The handlers on the hooked vectors: the hot key, the countdown to a safe
// moment, and the counting of BIOS and DOS services in progress.
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

namespace {
constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint8_t kShiftBits = 0x0F;  // right Shift, left Shift, Ctrl, Alt
}  // namespace

// Chains with interrupts disabled: the previous handler runs as if it had
// been called by the interrupt itself.
void ResidentEngine::Chain(uint8_t vector, pc::Regs& r) {
  machine_->cli();
  machine_->jump(OldVector(vector), r);
}

void ResidentEngine::CallPrevious(uint8_t vector, pc::Regs& r) { machine_->callAsInterrupt(OldVector(vector), r); }

// Also the whole of the INT 10h, 13h, 14h and 17h handlers: the service's
// result flags (the carry of INT 13h) go back to the caller.
void ResidentEngine::CallCountedInBiosBusy(uint8_t vector, pc::Regs& r) {
  SetState8(kBiosBusy, static_cast<uint8_t>(State8(kBiosBusy) + 1));
  CallPrevious(vector, r);
  SetState8(kBiosBusy, static_cast<uint8_t>(State8(kBiosBusy) - 1));
}

// INT 09h: the hot key is swallowed and starts the countdown; every other
// key goes on to the BIOS.
void ResidentEngine::KeyboardHandler(pc::Regs& r) {
  machine_->sti();
  uint8_t scan = machine_->in(0x60);
  if (scan == State8(kHotScan)) {
    pc::Regs shift;
    shift.setAh(0x02);
    machine_->interrupt(0x16, shift);
    if ((shift.al() & kShiftBits) == State8(kHotShift)) {
      AckKeyboard();
      SetState8(kPendingTicks, kCountdownTicks);
      return;
    }
  }
  Chain(0x09, r);
}

// Tells the keyboard controller the code was taken and ends the interrupt.
void ResidentEngine::AckKeyboard() {
  uint8_t control = machine_->in(0x61);
  machine_->out(0x61, control | 0x80);
  machine_->out(0x61, control);
  machine_->cli();
  machine_->out(0x20, 0x20);
}

// INT 08h: counts a pending pop-up down and activates it when DOS is safe.
void ResidentEngine::TimerHandler(pc::Regs& r) {
  machine_->sti();
  uint8_t pending = State8(kPendingTicks);
  if (pending == 0) return Chain(0x08, r);
  if (State8(kActive) == kYes) {
    SetState8(kPendingTicks, 0);  // a hot key pressed during a pop-up
    return Chain(0x08, r);
  }
  if (State8(kBiosBusy) != 0) return Chain(0x08, r);
  if (InDosByte() == 0 || State8(kDosConsoleCall) == kYes) {
    SetState8(kPendingTicks, 0);
    CallPrevious(0x08, r);  // the tick counts and the controller is acknowledged
    EnterPopUp(r);
    return;
  }
  SetState8(kPendingTicks, static_cast<uint8_t>(pending - 1));
  Chain(0x08, r);
}

// Where the timer handler sends a tick while no pop-up waits for its moment:
// on to the previous handler, untouched.
std::optional<pc::FarPtr> ResidentEngine::TickPassedOnTo() const {
  if (State8(kPendingTicks) != 0) return std::nullopt;
  return OldVector(0x08);
}

// INT 28h: DOS is waiting for console input; a pending pop-up may start.
void ResidentEngine::IdleHandler(pc::Regs& r) {
  machine_->sti();
  if (State8(kPendingTicks) == 0 || State8(kActive) == kYes) return Chain(0x28, r);
  SetState8(kPendingTicks, 0);
  CallPrevious(0x28, r);
  EnterPopUp(r);
}

// INT 16h: a wait for a key becomes a loop that lets DOS-idle work run.
void ResidentEngine::KeyboardServicesHandler(pc::Regs& r) {
  uint8_t function = r.ah();
  if (function == 0x00 || function == 0x10) {
    pc::Regs ready;
    do {
      machine_->sti();
      pc::Regs idle;
      machine_->interrupt(0x28, idle);
      ready = r;
      ready.setAh(static_cast<uint8_t>(function + 1));
      CallCountedInBiosBusy(0x16, ready);
    } while (ready.zero);
  }
  CallCountedInBiosBusy(0x16, r);
}

// INT 21h: notes character input and output in progress; function 00h ends
// the program like 4Ch, with AL as the return code.
void ResidentEngine::DosHandler(pc::Regs& r) {
  if (r.ah() == 0x00) r.setAh(0x4C);
  uint8_t function = r.ah();
  if (function > 0x0C) {
    SetState8(kDosConsoleCall, 0);
    return Chain(0x21, r);
  }
  SetState8(kDosConsoleCall, kYes);
  machine_->sti();
  CallPrevious(0x21, r);
  SetState8(kDosConsoleCall, 0);
}

// INT 25h, 26h: counted in biosBusy; the flags DOS returns pass through the
// wrapper's scratch word back to the caller.
void ResidentEngine::AbsoluteDiskHandler(uint8_t vector, uint16_t flagsWord, pc::Regs& r) {
  SetState8(kBiosBusy, static_cast<uint8_t>(State8(kBiosBusy) + 1));
  CallPrevious(vector, r);
  uint16_t flags = static_cast<uint16_t>((r.carry ? kCarryFlag : 0) | (r.zero ? kZeroFlag : 0));
  machine_->memory().write16(codeSeg_, flagsWord, flags);
  SetState8(kBiosBusy, static_cast<uint8_t>(State8(kBiosBusy) - 1));
  flags = machine_->memory().read16(codeSeg_, flagsWord);
  r.carry = (flags & kCarryFlag) != 0;
  r.zero = (flags & kZeroFlag) != 0;
}

void ResidentEngine::AbsoluteReadHandler(pc::Regs& r) { AbsoluteDiskHandler(0x25, kInt25Flags, r); }

void ResidentEngine::AbsoluteWriteHandler(pc::Regs& r) { AbsoluteDiskHandler(0x26, kInt26Flags, r); }

}  // namespace resident
