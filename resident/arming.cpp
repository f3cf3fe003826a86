// Arming a program with its hot key and pop-up routine: the handlers are
// placed in the engine's code, the previous vectors saved, the hooks set.
#include <functional>
#include <optional>
#include <string>

#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

namespace {
constexpr uint16_t kAlreadyResident = 111;
constexpr uint16_t kAlreadyArmed = 112;

std::string HandlerName(uint8_t vector) {
  const char* digits = "0123456789ABCDEF";
  return std::string("resident INT ") + digits[vector >> 4] + digits[vector & 15] + "h handler";
}
}  // namespace

// The handler of each hooked vector, in the order the vectors are hooked:
// the keyboard last, so that the hot key cannot start anything before the
// rest is in place.
const ResidentEngine::VectorHook ResidentEngine::kHooks[11] = {
    {0x08, &ResidentEngine::TimerHandler},
    {0x10, &ResidentEngine::VideoHandler},
    {0x13, &ResidentEngine::DiskHandler},
    {0x14, &ResidentEngine::SerialHandler},
    {0x16, &ResidentEngine::KeyboardServicesHandler},
    {0x17, &ResidentEngine::PrinterHandler},
    {0x21, &ResidentEngine::DosHandler},
    {0x25, &ResidentEngine::AbsoluteReadHandler},
    {0x26, &ResidentEngine::AbsoluteWriteHandler},
    {0x28, &ResidentEngine::IdleHandler},
    {0x09, &ResidentEngine::KeyboardHandler},
};

void ResidentEngine::ArmPopUp(uint16_t hotKey, const ResidentId& id, PopUpRoutine routine) {
  if (OldVector(0x21).seg != kNotHooked) {
    SetLastError(kAlreadyArmed);
    return;
  }
  bool found = FindResidentCopy(id) != 0;
  SetLastError(kAlreadyResident);
  if (found) return;

  pc::Memory& m = machine_->memory();
  SetInstance16(kEngineCodeSeg, codeSeg_);
  SetState8(kHotScan, static_cast<uint8_t>(hotKey & 0xFF));
  SetState8(kHotShift, static_cast<uint8_t>(hotKey >> 8));
  PlaceHandlers(std::move(routine));
  m.writeFar(codeSeg_, kPopUpEntry, {kPopUpRoutineEntry, codeSeg_});

  pc::Regs inDos = Dos(0x34);
  m.writeFar(codeSeg_, kInDosFlag, {inDos.bx, inDos.es});

  for (const VectorHook& hook : kHooks) HookVector(hook.vector);
  SetLastError(0);
}

void ResidentEngine::PlaceHandlers(PopUpRoutine routine) {
  for (const VectorHook& hook : kHooks) {
    auto handler = hook.handler;
    ResidentEngine engine = *this;
    std::function<std::optional<pc::FarPtr>()> passesTickTo;
    if (hook.vector == 0x08) passesTickTo = [engine] { return engine.TickPassedOnTo(); };
    machine_->place({HandlerOffset(hook.vector), codeSeg_},
                    pc::makeCode(HandlerName(hook.vector),
                                 [engine, handler](pc::Regs& r) mutable { (engine.*handler)(r); },
                                 std::move(passesTickTo)));
  }
  machine_->place({kPopUpRoutineEntry, codeSeg_}, "resident pop-up routine",
                  [routine](pc::Regs&) { routine(); });
}

// Saves the vector (DOS 35h) into its oldVectors slot and points it at the
// engine's handler (DOS 25h).
void ResidentEngine::HookVector(uint8_t vector) {
  pc::Regs get;
  get.setAl(vector);
  get = Dos(0x35, get);
  machine_->memory().writeFar(codeSeg_, OldVectorSlot(vector), {get.bx, get.es});

  pc::Regs set;
  set.setAl(vector);
  set.ds = codeSeg_;
  set.dx = HandlerOffset(vector);
  Dos(0x25, set);
}

}  // namespace resident
