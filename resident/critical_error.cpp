// The pop-up's critical-error handler: DOS never asks the user; the failing
// call returns an error and the program records 71.
#include "resident/interrupts_disabled.hpp"
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"

namespace resident {

using namespace engine_layout;

namespace {
constexpr uint16_t kCriticalErrorIgnored = 71;
constexpr uint8_t kIgnore = 0;
}  // namespace

// savedInt24 of 0000:0000 means not hooked: a handler of the interrupted
// program may well sit at offset 0000h of its segment.
bool ResidentEngine::CriticalErrorHooked() const {
  return machine_->memory().readFar(dataSeg_, kSavedInt24) != pc::FarPtr{0, 0};
}

void ResidentEngine::HookCriticalError() {
  pc::Memory& m = machine_->memory();
  if (CriticalErrorHooked()) return;
  ResidentEngine engine = *this;
  machine_->place({kCriticalErrorHandler, codeSeg_}, "resident critical-error handler",
                  [engine](pc::Regs& r) mutable { engine.CriticalErrorHandler(r); });
  m.writeFar(dataSeg_, kSavedInt24, machine_->vector(0x24));
  InterruptsDisabled stretch(*machine_);
  machine_->setVector(0x24, {kCriticalErrorHandler, codeSeg_});
}

void ResidentEngine::UnhookCriticalError() {
  pc::Memory& m = machine_->memory();
  if (!CriticalErrorHooked()) return;
  {
    InterruptsDisabled stretch(*machine_);
    machine_->setVector(0x24, m.readFar(dataSeg_, kSavedInt24));
  }
  m.writeFar(dataSeg_, kSavedInt24, {0, 0});
}

void ResidentEngine::CriticalErrorHandler(pc::Regs& r) {
  SetLastError(kCriticalErrorIgnored);
  r.setAl(kIgnore);
}

}  // namespace resident
