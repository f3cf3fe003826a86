#pragma once
// A help file of any bytes shown by the viewer routine over a host program's
// screen, with a key script: what the person sees while the viewing runs,
// and what is left once Esc has ended it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"
#include "tests/hardening/scripted_run.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/host_screen.hpp"

namespace hardening {

using Bytes = std::vector<uint8_t>;

struct Viewing {
  int16_t erFlag = 99;   // as the routine returned it; 99 while it still runs
  bool ended = false;    // the routine returned before the script ran out
  int openFiles = -1;    // after the routine returned
  pc::TextScreen screen; // the display when the run ended
};

// The host program's own screen, and the cells of a screen.
using txtest::AttrAt;
using txtest::CharAt;
using txtest::HostCell;
using txtest::ShowsHostScreen;
using txtest::TextAt;

// C:\HELP.HLP as a program has opened it, its header read.
struct OpenHelpFile {
  helpfile::DosFiles& files;
  int16_t handle;
  helpfile::FileHeader header;
};

class ViewerPc {
 public:
  explicit ViewerPc(pc::MachineConfig config = {});
  pc::Machine& machine() { return *machine_; }
  const txtest::HostFolder& folder() const { return folder_; }
  void writeFile(const std::string& name, const Bytes& bytes) { folder_.write(name, bytes); }

  // The host draws its screen, puts its cursor at (5, 10) and calls
  // TxViewOvr (or TxViewOvrM) for C:\HELP.HLP.
  Viewing view(int16_t scrn, const std::string& keys, bool mouseBuild = false, const Interference& interference = {});
  // The screen the resident viewer's context lookup shows for a word in
  // C:\HELP.HLP (a number outside the file's screens shows screen 1).
  int16_t screenShownFor(const std::string& word);
  // Runs a program that opens C:\HELP.HLP, reads its header, does the body
  // with it and closes it; true when the program ended.
  using LookupBody = std::function<void(pc::Machine&, const pc::ProcessInfo&, const OpenHelpFile&)>;
  bool lookUp(const LookupBody& body);

 private:
  std::unique_ptr<pc::Machine> machine_;
  txtest::HostFolder folder_;
};

}  // namespace hardening
