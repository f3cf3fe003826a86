// The engine's view of its own data: the fields of EngineState (code segment)
// and InstanceData (data segment), start-up values, and DOS calls.
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

// Only the segments are held here; the state itself is in emulated memory, so the engine copies
// captured by the placed handlers all work on the same fields.
ResidentEngine::ResidentEngine(pc::Machine& machine, const pc::ProcessInfo& process)
    : machine_(&machine), psp_(process.psp), codeSeg_(process.codeSeg), dataSeg_(process.dataSeg) {}

void ResidentEngine::StartUp() {
  pc::Memory& m = machine_->memory();
  m.fill(codeSeg_, 0, kEngineStateSize, 0);
  // Sets the 11 slots, 2Ch bytes, to FFFF:FFFF, the mark ArmPopUp and UnhookVector test for. It
  // must follow the zero fill, which covers them too.
  m.fill(codeSeg_, kOldVectors, 4 * kHookedVectors.size(), 0xFF);
  m.fill(dataSeg_, 0, kEngineDataEnd, 0);
  SetInstance16(kOwnPsp, psp_);
  // Pop-ups start on this stack pointer and ProgramEndSegment takes it as the program's top, so
  // StartUp must run before the stack is in deeper use.
  SetInstance16(kMainStackPointer, machine_->stack().sp);
  SetInstance16(kResidentIdPointer, kResidentIdText);
}

uint16_t ResidentEngine::LastError() const { return Instance16(kLastError); }

void ResidentEngine::SetLastError(uint16_t code) { SetInstance16(kLastError, code); }

uint8_t ResidentEngine::State8(uint16_t field) const { return machine_->memory().read8(codeSeg_, field); }

void ResidentEngine::SetState8(uint16_t field, uint8_t v) { machine_->memory().write8(codeSeg_, field, v); }

uint16_t ResidentEngine::Instance16(uint16_t field) const { return machine_->memory().read16(dataSeg_, field); }

void ResidentEngine::SetInstance16(uint16_t field, uint16_t v) { machine_->memory().write16(dataSeg_, field, v); }

pc::FarPtr ResidentEngine::OldVector(uint8_t vector) const {
  return machine_->memory().readFar(codeSeg_, OldVectorSlot(vector));
}

// Follows the pointer ArmPopUp stored, reading the byte afresh because DOS changes it.
uint8_t ResidentEngine::InDosByte() const {
  pc::FarPtr inDos = machine_->memory().readFar(codeSeg_, kInDosFlag);
  return machine_->memory().read8(inDos.seg, inDos.off);
}

// Works on a copy of the registers: results are in the return value, and the caller's set stays as
// it was.
pc::Regs ResidentEngine::Dos(uint8_t function, pc::Regs r) {
  r.setAh(function);
  machine_->interrupt(0x21, r);
  return r;
}

}  // namespace resident
