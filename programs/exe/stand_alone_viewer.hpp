#pragma once
// TXEXE and TXEXEM, the stand-alone viewer: it announces itself, hides the
// DOS screen behind a shaded background, shows screen 1 of the help data
// bound into its own program file until Esc, and puts the DOS screen and
// cursor back.
//   TXEXE [/B]     keyboard only (the viewer routine TxViewOvr)
//   TXEXEM [/B]    with the mouse (TxViewOvrM)
// /B, anywhere in the command tail and in either case, selects monochrome
// colours. The program always ends with exit code 0; an error of the viewer
// routine is reported on standard output once the DOS screen is back.
//
// One main module serves both builds; a StandAloneBuild says which one runs.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/program.hpp"
#include "viewer/tx_view_ovr.hpp"

namespace exe {

// TxViewOvr or TxViewOvrM.
using ViewerRoutine = void (*)(viewer::RoutineHost& host, std::string_view filNam, const int16_t& scrn,
                               int16_t& erFlag, const int16_t& posFlag, const int16_t& bc, const int16_t& tc,
                               const int16_t& lc);

struct StandAloneBuild {
  std::string_view programName;  // "TXEXE", as DOS shows it
  std::string_view signOn;       // the first start line
  bool mouse = false;            // sets up and shows the mouse around the routine
  ViewerRoutine routine = nullptr;
};

// The start lines and the error report, as the users see them.
inline constexpr std::string_view kMakersNotice = "Written by the Tarvix developers; free to use and to pass on.";
inline constexpr std::string_view kErrorReport = "Program terminated with error: ";

// The program's own data, at the start of its data segment.
constexpr uint16_t kTransferAt = 0x0000;  // file names and bytes read by the viewer routine
constexpr uint16_t kTransferSize = 0x0200;
constexpr uint16_t kLineAt = 0x0200;      // one line of standard output with CR LF
constexpr uint16_t kLineCapacity = 0x0080;

class StandAloneViewer : public pc::Program {
 public:
  // nameField: the 12 characters of the program's name field, as its
  // program file holds them.
  StandAloneViewer(const StandAloneBuild& build, std::string nameField)
      : build_(build), nameField_(std::move(nameField)) {}

  std::string name() const override { return std::string(build_.programName); }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

  // The error the last run reported ("Program terminated with error: N"), 0 for none.
  int16_t reportedError() const { return reportedError_; }

 private:
  void WriteLine(pc::Machine& machine, const pc::ProcessInfo& process, std::string_view text);

  StandAloneBuild build_;
  std::string nameField_;
  int16_t reportedError_ = 0;
};

}  // namespace exe
