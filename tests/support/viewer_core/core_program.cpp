/*
 * Runs a callback against a viewer core from inside a DOS program on the given machine.
 * RunViewerCore packs the path, options and callback into a CoreProgram and runs it. Its main
 * opens the file before it builds the core, and both core and state live on main's stack, so the
 * callback must not keep references to them.
 */
#include "tests/support/viewer_core/core_program.hpp"

#include <array>
#include <memory>
#include <utility>

#include "helpfile/open_help_file.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "screen/kit.hpp"

namespace txtest {

namespace {

class NoInput : public pc::InputSource {
 public:
  void idle(pc::Machine&) override {}
};

class CoreProgram : public pc::Program {
 public:
  CoreProgram(std::string helpPath, viewer::CoreOptions options, CoreBody body)
      : helpPath_(std::move(helpPath)), options_(options), body_(std::move(body)) {}
  std::string name() const override { return "VIEWCORE"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    screen::Kit kit(machine, process.dataSeg);
    kit.MouseInit();
    kit.MouseShow();
    helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}});
    viewer::ViewerState state;
    state.file.files = &files;
    int16_t erFlag = 0;
    int16_t screen = 1;
    std::array<uint8_t, helpfile::FileHeader::kSize> header{};
    helpfile::TxOpenHelpFile(files, helpPath_, state.file.handle, erFlag, screen, header);
    if (erFlag != 0) return 1;
    state.file.header = helpfile::FileHeader::decode(header);
    // One element per cell of the 25 by 80 screen: 25 * 80 = 2000, the area SaveRect is given
    // below.
    state.savedScreen.resize(2000);
    kit.SaveRect(1, 1, 25, 80, state.savedScreen);
    viewer::ViewerCore core(kit, options_);
    core.ShowScreen(state, false);
    body_(machine, core, state);
    files.close(state.file.handle, erFlag);
    return 0;
  }

 private:
  std::string helpPath_;
  viewer::CoreOptions options_;
  CoreBody body_;
};

}  // namespace

int RunViewerCore(pc::Machine& machine, const std::string& helpPath, viewer::CoreOptions options, CoreBody body) {
  NoInput input;
  machine.setInputSource(&input);
  int status = machine.dos().run(std::make_shared<CoreProgram>(helpPath, options, std::move(body)),
                                 "C:\\VIEWCORE.EXE", "");
  // The machine was given a pointer to the local input, so it is cleared before that object goes
  // out of scope.
  machine.setInputSource(nullptr);
  return status;
}

}  // namespace txtest
