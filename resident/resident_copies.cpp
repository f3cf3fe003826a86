// Whole copies of a program: finding one that is resident, staying resident,
// and removing a resident copy (its vectors, then its memory).
#include <algorithm>

#include "resident/interrupts_disabled.hpp"
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

namespace {

// The order in which a copy's vectors are given back: the hot key first, so
// that nothing can start the copy while the rest is taken away.
constexpr std::array<uint8_t, 11> kUnhookOrder = {0x09, 0x08, 0x10, 0x13, 0x14, 0x16,
                                                  0x17, 0x21, 0x25, 0x26, 0x28};

constexpr uint8_t kMiddleBlock = 'M';

}  // namespace

void ResidentEngine::DeclareResidentId(const ResidentId& id) {
  size_t length = std::min<size_t>(id.size(), kResidentIdCapacity);
  pc::Memory& m = machine_->memory();
  m.write(dataSeg_, kResidentIdText, std::span(reinterpret_cast<const uint8_t*>(id.data()), length));
  SetInstance16(kResidentIdLength, static_cast<uint16_t>(length));
  SetInstance16(kResidentIdPointer, kResidentIdText);
}

// Inverts the first word of the ResidentId text of the copy at dataSeg,
// found through that copy's string record.
void ResidentEngine::ComplementResidentId(uint16_t dataSeg) {
  pc::Memory& m = machine_->memory();
  uint16_t text = m.read16(dataSeg, kResidentIdPointer);
  m.write16(dataSeg, text, static_cast<uint16_t>(~m.read16(dataSeg, text)));
}

bool ResidentEngine::CarriesOwnResidentId(uint16_t candidate) const {
  const pc::Memory& m = machine_->memory();
  uint16_t length = Instance16(kResidentIdLength);
  uint16_t text = Instance16(kResidentIdPointer);
  for (uint16_t i = 0; i < length; ++i) {
    uint16_t at = static_cast<uint16_t>(text + i);
    if (m.read8(candidate, at) != m.read8(dataSeg_, at)) return false;
  }
  return true;
}

uint16_t ResidentEngine::FirstMcb() {
  pc::Regs r = Dos(0x52);
  return machine_->memory().read16(r.es, static_cast<uint16_t>(r.bx - 2));
}

uint16_t ResidentEngine::FindResidentCopy(const ResidentId& id) {
  bool loaded = Instance16(kResidentFlag) == 0;
  if (loaded) {
    DeclareResidentId(id);
    ComplementResidentId(dataSeg_);
  }
  uint16_t found = 0;
  for (uint16_t candidate = static_cast<uint16_t>(FirstMcb() + 1); candidate < dataSeg_; ++candidate) {
    if (CarriesOwnResidentId(candidate)) {
      found = candidate;
      break;
    }
  }
  if (loaded) ComplementResidentId(dataSeg_);
  return found;
}

// The segment just past the program's stack, the top of its data segment.
uint16_t ResidentEngine::ProgramEndSegment() const {
  uint32_t stackTop = Instance16(kMainStackPointer);
  if (stackTop == 0) stackTop = 0x10000;
  return static_cast<uint16_t>(dataSeg_ + (stackTop + 15) / 16);
}

void ResidentEngine::StayResident(const ResidentId& id) {
  DeclareResidentId(id);
  ComplementResidentId(dataSeg_);
  pc::Regs r;
  r.dx = static_cast<uint16_t>(ProgramEndSegment() - Instance16(kOwnPsp));
  SetInstance16(kResidentFlag, 0xFFFF);
  r.setAl(machine_->memory().read8(dataSeg_, kExitCode));
  Dos(0x31, r);
}

int16_t ResidentEngine::RemoveResidentCopy(uint16_t copyDataSeg, const ResidentId&) {
  if (copyDataSeg == 0) copyDataSeg = dataSeg_;
  uint16_t copyCodeSeg = machine_->memory().read16(copyDataSeg, kEngineCodeSeg);
  for (uint8_t vector : kUnhookOrder)
    if (!UnhookVector(copyCodeSeg, vector)) return 0;
  return FreeOwnedBlocks(copyDataSeg) ? -1 : 0;
}

// Gives a vector back to the handler the copy found there, provided that the
// copy's handler is still the one the vector points to.
bool ResidentEngine::UnhookVector(uint16_t copyCodeSeg, uint8_t vector) {
  pc::Memory& m = machine_->memory();
  uint16_t slot = OldVectorSlot(vector);
  pc::FarPtr saved = m.readFar(copyCodeSeg, slot);
  if (saved.off == kNotHooked) return true;
  if (machine_->vector(vector) != pc::FarPtr{HandlerOffset(vector), copyCodeSeg}) return false;
  InterruptsDisabled stretch(*machine_);
  machine_->setVector(vector, saved);
  m.writeFar(copyCodeSeg, slot, {kNotHooked, kNotHooked});
  return true;
}

// Frees every memory block the copy's PSP owns, with that PSP current, and
// takes the mark off the copy's ResidentId.
bool ResidentEngine::FreeOwnedBlocks(uint16_t copyDataSeg) {
  pc::Memory& m = machine_->memory();
  uint16_t callerPsp = Dos(0x51).bx;
  uint16_t copyPsp = m.read16(copyDataSeg, kOwnPsp);
  pc::Regs r;
  r.bx = copyPsp;
  Dos(0x50, r);
  uint16_t block = FirstMcb();
  while (true) {
    SetInstance16(kMcbCursor, block);
    uint8_t kind = m.read8(block, 0);
    uint16_t next = static_cast<uint16_t>(block + m.read16(block, 3) + 1);
    if (m.read16(block, 1) == copyPsp) {
      pc::Regs f;
      f.es = static_cast<uint16_t>(block + 1);
      if (Dos(0x49, f).carry) {
        r.bx = callerPsp;
        Dos(0x50, r);
        return false;
      }
    }
    if (kind != kMiddleBlock) break;  // 'Z' ends the chain; anything else is no block
    block = next;
  }
  ComplementResidentId(copyDataSeg);
  r.bx = callerPsp;
  Dos(0x50, r);
  return true;
}

}  // namespace resident
