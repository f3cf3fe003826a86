// Start-up: install, report an installed copy, or remove it.
#include "programs/capture/txsave.hpp"

#include <span>

#include "programs/capture/name_window.hpp"
#include "screen/program.hpp"

namespace capture {

namespace {

constexpr const char* kMakersNotice = "Written by the Tarvix developers; free to use and to pass on.";
constexpr const char* kNotRemoved = "Unable to de-install TSR";
constexpr const char* kNoMemory = "Not enough memory for TSR - not installed";

constexpr uint16_t kOutOfMemory = 7;
constexpr int16_t kRemoved = -1;

}  // namespace

int TxSave::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  resident::ResidentEngine engine(machine, process);
  engine.StartUp();
  machine_ = &machine;
  process_ = process;
  uint16_t residentCopy = engine.FindResidentCopy(kTitle);
  if (screen::HasOption(screen::UpperCommandTail(machine, process.psp), "/U")) {
    Remove(engine, residentCopy);
  } else if (residentCopy != 0) {
    WriteLine("TSR is already installed - press " + hotKeyWords_ + " to activate");
  } else {
    Install(engine);
  }
  return 0;
}

void TxSave::Remove(resident::ResidentEngine& engine, uint16_t residentCopy) {
  if (residentCopy == 0) return;
  if (engine.RemoveResidentCopy(residentCopy, kTitle) != kRemoved) WriteLine(kNotRemoved);
}

// The pop-up cannot work without the TopRowsBuffer, so without it the
// program does not stay resident.
void TxSave::Install(resident::ResidentEngine& engine) {
  WriteLine(kTitle);
  WriteLine(kMakersNotice);
  topRows_ = AllocateTopRows();
  if (topRows_ == 0) {
    engine.SetLastError(kOutOfMemory);
    WriteLine(kNoMemory);
    return;
  }
  WriteLine("Press " + hotKeyWords_ + " to activate");
  field_ = BlankNameField();
  engine.ArmPopUp(kHotKey, kTitle, [this, engine]() mutable { PopUp(engine); });
  engine.StayResident(kTitle);
}

// A block of DOS memory (function 48h), owned by this program; 0 when DOS has none.
uint16_t TxSave::AllocateTopRows() {
  pc::Regs r;
  r.ax = 0x4800;
  r.bx = kTopRowsParagraphs;
  machine_->interrupt(0x21, r);
  return r.carry ? 0 : r.ax;
}

void TxSave::WriteLine(std::string_view text) {
  screen::WriteStandardOutputLine(*machine_, {kMessageAt, process_.dataSeg}, kMessageCapacity, text);
}

}  // namespace capture
