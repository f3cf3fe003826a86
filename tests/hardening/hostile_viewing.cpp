/*
 * Runs a help file through the viewer inside an emulated PC and records what is left behind.
 * view() boots no new machine: it starts a HostProgram on the one the constructor set up, which
 * draws its screen, calls the viewer routine and writes the outcome into the caller's Viewing.
 * lookUp() instead runs a program that opens the file, decodes its header and lends both to a
 * callback, and screenShownFor() is built on it. The file must be written to the folder mounted as
 * C: before either is called.
 */
#include "tests/hardening/hostile_viewing.hpp"

#include <array>

#include <gtest/gtest.h>

#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "screen/kit.hpp"
#include "tests/support/foreground_program.hpp"
#include "programs/tsr/context_lookup.hpp"
#include "viewer/tx_view_ovr.hpp"
#include "viewer/viewer_core.hpp"

namespace hardening {

namespace {

constexpr screen::CursorState kHostCursor = (4u << 24) | (9u << 16) | 0x0607u;

class HostProgram : public pc::Program {
 public:
  HostProgram(int16_t scrn, bool mouseBuild, Viewing& viewing) : scrn_(scrn), mouseBuild_(mouseBuild), viewing_(viewing) {}
  std::string name() const override { return "HOSTPROG"; }

  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    screen::Kit kit(machine, process.dataSeg);
    txtest::DrawHostScreen(machine);
    kit.SetCursor(kHostCursor);
    viewer::RoutineHost host{machine, kit, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}}};
    const int16_t none = -1;
    const int16_t posFlag = 0;
    auto routine = mouseBuild_ ? viewer::TxViewOvrM : viewer::TxViewOvr;
    routine(host, "C:\\HELP.HLP", scrn_, viewing_.erFlag, posFlag, none, none, none);
    // Reached only when the routine returns. If the keys run out first, RunScripted catches the
    // exception that stops the run, and ended and openFiles keep their initial values.
    viewing_.ended = true;
    viewing_.openFiles = machine.dos().openFiles();
    EXPECT_EQ(kit.GetCursor(), kHostCursor) << "the host's cursor is back";
    return 0;
  }

 private:
  int16_t scrn_;
  bool mouseBuild_;
  Viewing& viewing_;
};

}  // namespace

ViewerPc::ViewerPc(pc::MachineConfig config) : machine_(pc::boot(config)) {
  folder_.mountOn(*machine_, 'C');
  machine_->dos().setDefaultDrive('C');
}

Viewing ViewerPc::view(int16_t scrn, const std::string& keys, bool mouseBuild, const Interference& interference) {
  Viewing viewing;
  RunScripted(*machine_, std::make_shared<HostProgram>(scrn, mouseBuild, viewing), "C:\\HOSTPROG.EXE", "", keys,
              interference);
  // Read after the run whether or not the viewer ended, so a script that stops early captures the
  // viewer's own screen.
  viewing.screen = pc::displayedScreen(*machine_);
  return viewing;
}

bool ViewerPc::lookUp(const LookupBody& body) {
  auto program = std::make_shared<txtest::Foreground>([&body](pc::Machine& machine, const pc::ProcessInfo& process) {
    helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}});
    int16_t error = 0;
    int16_t handle = files.open("C:\\HELP.HLP", error);
    // Zeroed first because a short read leaves the rest of the buffer untouched: a file shorter
    // than the header decodes with zeros for the missing bytes.
    std::array<uint8_t, helpfile::FileHeader::kSize> bytes{};
    files.read(handle, bytes, error);
    body(machine, process, OpenHelpFile{files, handle, helpfile::FileHeader::decode(bytes)});
    files.close(handle, error);
    return 0;
  });
  return RunScripted(*machine_, program, "C:\\LOOKUP.EXE", "", "");
}

int16_t ViewerPc::screenShownFor(const std::string& word) {
  int16_t shown = 0;
  lookUp([&](pc::Machine&, const pc::ProcessInfo&, const OpenHelpFile& help) {
    shown = viewer::ScreenToShow(tsr::ScreenNamed(help.files, help.handle, help.header, word), help.header);
  });
  return shown;
}

}  // namespace hardening
