#pragma once
// TXTSR and TXTSRM, the resident viewer: started from the DOS prompt it checks
// the help data bound to its own program file and stays resident on the hot
// key stored there; on the hot key it pops up over the interrupted program
// with the screen named by the word under the cursor.
//   TXTSRM [/B] [/U]   /B monochrome colours, /U remove the copy started
//                      from the same file path
// It always ends with exit code 0 and reports on standard output.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "pc/dos/program.hpp"
#include "resident/resident_engine.hpp"
#include "screen/kit.hpp"
#include "programs/tsr/help_data.hpp"
#include "programs/tsr/resident_build.hpp"
#include "viewer/viewer_core.hpp"
#include "viewer/viewer_state.hpp"

namespace tsr {

// The program's own data, behind the engine's at 0080h of its data segment.
constexpr uint16_t kTransferAt = 0x0080;  // file names and the bytes read
constexpr uint16_t kTransferSize = 0x0200;
constexpr uint16_t kMouseStateAt = 0x0280;  // the mouse driver's state during a pop-up
constexpr uint16_t kMouseStateCapacity = 0x0100;
constexpr uint16_t kMessageAt = 0x0380;  // one line of output with CR LF
constexpr uint16_t kMessageCapacity = 0x0080;
// In its code segment, behind the engine's 0000h-00FFh.
constexpr uint16_t kCriticalHandlerAt = 0x0100;

// What a start-up came to, for the Linux entry point's word on it.
enum class StartUpOutcome {
  Installed,         // stays resident
  AlreadyInstalled,  // a copy from the same file is resident
  NoUsableHelpData,  // its file did not open, ends without a trailer, or the header is not there
  Removed,           // /U took the resident copy away
  NotRemoved,        // /U could not: a program hooked its vectors after it
  NothingToRemove,   // /U found no resident copy
};

class ResidentViewer : public pc::Program {
 public:
  // nameField: the program's 12-character name field, its help file's name
  // when DOS does not tell the program its path.
  ResidentViewer(const ResidentBuild& build, std::string nameField);

  std::string name() const override { return std::string(build_.programName); }
  uint16_t codeParagraphs() const override { return 0x20; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

  // What the last start-up came to, and how the help data it found was:
  // the DOS error opening its own file (0 when it opened) and whether that
  // file ends with a bind trailer.
  StartUpOutcome startUpOutcome() const { return outcome_; }
  int16_t helpFileError() const { return helpFileError_; }
  bool helpHasTrailer() const { return helpHasTrailer_; }

 private:
  void Install(resident::ResidentEngine& engine, const BoundHelp& help);
  void Remove(resident::ResidentEngine& engine, uint16_t residentCopy);
  void WriteLine(std::string_view text);
  void Bell();

  // The pop-up routine, entered on each hot key; ends in PopDown.
  void PopUp(resident::ResidentEngine& engine);
  void SaveMouseState();
  void RestoreMouseState();
  void PrepareMouse();
  void View();

  const ResidentBuild& build_;
  std::string nameField_;
  pc::Machine* machine_ = nullptr;
  pc::ProcessInfo process_;
  std::string title_;  // without its padding
  std::string helpPath_;
  std::string residentId_;

  // Set up at start-up and kept while resident.
  std::unique_ptr<screen::Kit> kit_;
  std::unique_ptr<helpfile::DosFiles> files_;
  std::unique_ptr<viewer::ViewerCore> core_;
  viewer::ViewerState state_;  // its history lasts from one pop-up to the next
  uint16_t mouseStateBytes_ = 0;  // 0: no driver state saved

  StartUpOutcome outcome_ = StartUpOutcome::Installed;
  int16_t helpFileError_ = 0;
  bool helpHasTrailer_ = false;
};

}  // namespace tsr
