#pragma once
// The resident engine: lets a program stay in memory, pop up on its hot key
// when DOS and the BIOS can safely be used, and be found and removed again by
// a later run of the same program.
//
// Everything the engine knows lives in emulated memory (resident/layout.hpp):
// EngineState in the program's code segment, InstanceData and the ResidentId
// text in its data segment. A ResidentEngine object is only a view of those
// bytes for one program, so it may be created and copied freely; the handlers
// it puts on the vectors carry such a copy.
//
// A program that uses the engine:
//   int main(pc::Machine& m, const pc::ProcessInfo& p) override {
//     resident::ResidentEngine engine(m, p);
//     engine.StartUp();                        // first thing in main
//     ...
//     if (engine.FindResidentCopy(id) == 0) {
//       engine.ArmPopUp(hotKey, id, [this, engine]() mutable { ...; engine.PopDown(); });
//       engine.StayResident(id);               // ends main through DOS
//     }
//   }
// and for removal: seg = FindResidentCopy(id); if (seg) RemoveResidentCopy(seg, id).
// The pop-up routine starts afresh on every activation, keeps its state in the
// program object or its data segment, and ends with PopDown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"

namespace resident {

// The identification text of a resident program, 2 to 96 characters (longer
// texts are cut to 96).
using ResidentId = std::string;
// What the engine enters on each activation; it ends by calling PopDown.
using PopUpRoutine = std::function<void()>;

class ResidentEngine {
 public:
  ResidentEngine(pc::Machine& machine, const pc::ProcessInfo& process);

  // Sets up the engine data of a freshly loaded program: no vector hooked,
  // not resident, no error, and records the PSP and the main routine's stack.
  void StartUp();

  // ---- resident copies ----
  // The data segment of a resident copy of this program carrying the same
  // ResidentId (only copies below this one in memory), or 0.
  uint16_t FindResidentCopy(const ResidentId& id);
  // Marks the ResidentId and ends the program through DOS function 31h,
  // keeping its PSP, code, data and stack; DOS does not come back.
  void StayResident(const ResidentId& id);
  // Unhooks the copy whose data segment is given (0: this program) and frees
  // its memory: -1 when done, 0 when a vector no longer points to the copy or
  // DOS refused to free a block.
  int16_t RemoveResidentCopy(uint16_t copyDataSeg, const ResidentId& id);

  // ---- pop-up ----
  // hotKey: scan code in the low byte, shift state in the high byte (bit 0
  // right Shift, 1 left Shift, 2 Ctrl, 3 Alt). Sets LastError to 0 (hooked),
  // 111 (a resident copy exists) or 112 (already armed).
  void ArmPopUp(uint16_t hotKey, const ResidentId& id, PopUpRoutine routine);
  // Only from the pop-up routine: resumes the interrupted program; never returns.
  [[noreturn]] void PopDown();
  // Around the pop-up's file work: critical errors are answered "ignore" and
  // recorded as LastError 71.
  void HookCriticalError();
  void UnhookCriticalError();

  // The program's run-time error code (InstanceData).
  uint16_t LastError() const;
  void SetLastError(uint16_t code);

  uint16_t CodeSeg() const { return codeSeg_; }
  uint16_t DataSeg() const { return dataSeg_; }

 private:
  struct VectorHook {
    uint8_t vector;
    void (ResidentEngine::*handler)(pc::Regs&);
  };
  static const VectorHook kHooks[11];

  // resident copies
  void DeclareResidentId(const ResidentId& id);
  void ComplementResidentId(uint16_t dataSeg);
  bool CarriesOwnResidentId(uint16_t candidate) const;
  uint16_t FirstMcb();
  bool UnhookVector(uint16_t copyCodeSeg, uint8_t vector);
  bool FreeOwnedBlocks(uint16_t copyDataSeg);
  uint16_t ProgramEndSegment() const;

  // arming
  void PlaceHandlers(PopUpRoutine routine);
  void HookVector(uint8_t vector);

  // handlers
  void KeyboardHandler(pc::Regs& r);
  void AckKeyboard();
  void TimerHandler(pc::Regs& r);
  std::optional<pc::FarPtr> TickPassedOnTo() const;
  void IdleHandler(pc::Regs& r);
  void VideoHandler(pc::Regs& r) { CallCountedInBiosBusy(0x10, r); }
  void DiskHandler(pc::Regs& r) { CallCountedInBiosBusy(0x13, r); }
  void SerialHandler(pc::Regs& r) { CallCountedInBiosBusy(0x14, r); }
  void PrinterHandler(pc::Regs& r) { CallCountedInBiosBusy(0x17, r); }
  void KeyboardServicesHandler(pc::Regs& r);
  void DosHandler(pc::Regs& r);
  void AbsoluteDiskHandler(uint8_t vector, uint16_t flagsWord, pc::Regs& r);
  void AbsoluteReadHandler(pc::Regs& r);
  void AbsoluteWriteHandler(pc::Regs& r);
  void CriticalErrorHandler(pc::Regs& r);
  bool CriticalErrorHooked() const;
  void Chain(uint8_t vector, pc::Regs& r);
  void CallPrevious(uint8_t vector, pc::Regs& r);
  void CallCountedInBiosBusy(uint8_t vector, pc::Regs& r);

  // activation
  void EnterPopUp(pc::Regs& r);
  void SwitchToOwnStack();
  void RestoreCallerStack();
  void SwitchToOwnPsp();
  void RestoreCallerPsp();
  void EndPopUp();

  // EngineState and InstanceData fields
  uint8_t State8(uint16_t field) const;
  void SetState8(uint16_t field, uint8_t v);
  uint16_t Instance16(uint16_t field) const;
  void SetInstance16(uint16_t field, uint16_t v);
  pc::FarPtr OldVector(uint8_t vector) const;
  uint8_t InDosByte() const;

  // DOS through INT 21h.
  pc::Regs Dos(uint8_t function, pc::Regs r = {});

  pc::Machine* machine_;
  uint16_t psp_;
  uint16_t codeSeg_;
  uint16_t dataSeg_;
};

}  // namespace resident
