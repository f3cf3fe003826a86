// Activation: the pop-up routine entered on the program's own stack and PSP
// from the timer or DOS-idle handler, and PopDown, the way back to the
// interrupted program.
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

namespace {
// Thrown by PopDown and caught by the EnterPopUp that entered the routine, so
// that control never goes back into the routine.
struct PoppedDown {};
}  // namespace

void ResidentEngine::EnterPopUp(pc::Regs& r) {
  SetState8(kActive, kYes);
  machine_->sti();
  const pc::Regs interrupted = r;
  if (Instance16(kResidentFlag) != 0) {
    SwitchToOwnStack();
    machine_->sti();
    SwitchToOwnPsp();
    try {
      pc::Regs own;
      own.ds = own.es = dataSeg_;
      machine_->jump(machine_->memory().readFar(codeSeg_, kPopUpEntry), own);
      EndPopUp();  // the routine came back without PopDown
    } catch (const PoppedDown&) {
      machine_->sti();
    }
  }
  r = interrupted;
  SetState8(kActive, 0);
}

void ResidentEngine::PopDown() {
  EndPopUp();
  throw PoppedDown{};
}

void ResidentEngine::EndPopUp() {
  RestoreCallerPsp();
  RestoreCallerStack();
}

// A pop-up entered while a switch is still in effect keeps the stack it has.
void ResidentEngine::SwitchToOwnStack() {
  machine_->cli();
  if (Instance16(kStackSwitched) == 0) {
    pc::CpuStack& stack = machine_->stack();
    machine_->memory().write16(codeSeg_, kCallerStackSeg, stack.ss);
    machine_->memory().write16(codeSeg_, kCallerStackPtr, stack.sp);
    stack = {dataSeg_, Instance16(kMainStackPointer)};
    SetInstance16(kStackSwitched, kStackSwitchedMark);
  }
}

void ResidentEngine::RestoreCallerStack() {
  if (Instance16(kStackSwitched) != kStackSwitchedMark) return;
  machine_->cli();
  machine_->stack() = {machine_->memory().read16(codeSeg_, kCallerStackSeg),
                       machine_->memory().read16(codeSeg_, kCallerStackPtr)};
  machine_->sti();
  SetInstance16(kStackSwitched, 0);
}

// The interrupted program's DTA is remembered but not changed.
void ResidentEngine::SwitchToOwnPsp() {
  if (Instance16(kCallerPsp) != 0) return;
  pc::Regs dta = Dos(0x2F);
  machine_->memory().writeFar(dataSeg_, kCallerDta, {dta.bx, dta.es});
  SetInstance16(kCallerPsp, Dos(0x51).bx);
  pc::Regs own;
  own.bx = Instance16(kOwnPsp);
  Dos(0x50, own);
}

void ResidentEngine::RestoreCallerPsp() {
  uint16_t caller = Instance16(kCallerPsp);
  if (caller == 0) return;
  pc::Regs psp;
  psp.bx = caller;
  Dos(0x50, psp);
  SetInstance16(kCallerPsp, 0);
  pc::FarPtr dta = machine_->memory().readFar(dataSeg_, kCallerDta);
  pc::Regs setDta;
  setDta.ds = dta.seg;
  setDta.dx = dta.off;
  Dos(0x1A, setDta);
}

}  // namespace resident
