#pragma once
// TXSAVE, the screen capture utility: a resident program that, on Ctrl-PrtSc,
// asks for a file name in a window over the top three rows and saves the text
// screen of the program underneath as a ScreenImage (".BLD") file.
//   TXSAVE      installs it (once: a second run says it is installed)
//   TXSAVE /U   removes the resident copy
// It always ends with exit code 0 and reports on standard output.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/bios/data_area.hpp"
#include "pc/dos/program.hpp"
#include "pc/keyboard/keys.hpp"
#include "resident/resident_engine.hpp"

namespace capture {

inline const resident::ResidentId kTitle = "Screen Capture Utility (v 1.0)  -  for use with Tarvix!";
// Ctrl-PrtSc: the shift flags the hot key needs, then its scan code.
constexpr uint16_t kHotKey = pc::bda::kCtrl << 8 | pc::keys::kPrtSc;

// The top three rows of page 0: 3 x 160 bytes, in a block of 31 paragraphs.
constexpr uint16_t kTopRowsBytes = 480;
constexpr uint16_t kTopRowsParagraphs = kTopRowsBytes / 16 + 1;

// The program's own data, behind the engine's at 0080h of its data segment.
constexpr uint16_t kImageHeaderAt = 0x0080;
constexpr uint16_t kFileNameAt = 0x0090;    // 64 characters and a NUL
constexpr uint16_t kMessageAt = 0x00E0;     // one line of output with CR LF
constexpr uint16_t kMessageCapacity = 0x80;
constexpr uint16_t kScratchNameAt = 0x0160;  // the file written before it takes the name

// The words for the hot key in the sign-on, as the keyboard at hand has it.
inline constexpr std::string_view kHotKeyWords = "Ctrl-PrtSc";
// A terminal sends F12 for the PC's PrtSc key.
inline constexpr std::string_view kTerminalHotKeyWords = "Ctrl-F12 (Ctrl-PrtSc)";

class TxSave : public pc::Program {
 public:
  explicit TxSave(std::string_view hotKeyWords = kHotKeyWords) : hotKeyWords_(hotKeyWords) {}
  std::string name() const override { return "TXSAVE"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

 private:
  void Remove(resident::ResidentEngine& engine, uint16_t residentCopy);
  void Install(resident::ResidentEngine& engine);
  uint16_t AllocateTopRows();
  void WriteLine(std::string_view text);

  // The pop-up routine, entered on each Ctrl-PrtSc.
  void PopUp(resident::ResidentEngine& engine);
  void SaveScreen(resident::ResidentEngine& engine, uint16_t videoSegment);

  pc::Machine* machine_ = nullptr;
  pc::ProcessInfo process_;
  uint16_t topRows_ = 0;  // the TopRowsBuffer's segment
  std::string field_;     // the file-name field
  std::string hotKeyWords_;
};

}  // namespace capture
