/*
 * Boots an emulated machine, mounts the folder as drive C and runs a small program there that
 * paints each screen through the viewer core. The program opens the help file, saves the
 * background for the viewer, then shows, reads back and hands over one screen at a time. The
 * caller's function is thus called while the machine is still running, and a problem is kept in
 * the program object until the run is over.
 */
#include "tools/web_export/screen_painter.hpp"

#include <memory>

#include "helpfile/open_help_file.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "screen/kit.hpp"
#include "viewer/viewer_core.hpp"

namespace webexport {

namespace {

constexpr char kShade = '\xB1';         // the stand-alone viewer's background: medium shade
constexpr int kShadeColour = 113;       // blue shade on light grey
constexpr uint16_t kTransferSize = 0x200;

// No key ever comes: the painter reads none.
class NoInput : public pc::InputSource {
 public:
  void idle(pc::Machine&) override {}
};

// Only -1 gets words of its own; other values are shown as numbers.
std::string OpenError(int16_t erFlag) {
  if (erFlag == -1) return "not a help file, nor a viewer program with a help file bound into it";
  return "the viewer cannot open it (error " + std::to_string(erFlag) + ")";
}

// Holds references to the caller's background and function, so both must outlive the run.
class PainterProgram : public pc::Program {
 public:
  PainterProgram(std::string dosName, const std::optional<ScreenCells>& background,
                 const std::function<void(const PaintedScreen&)>& take)
      : dosName_(std::move(dosName)), background_(background), take_(take) {}
  std::string name() const override { return "TXPAINT"; }
  const std::string& problem() const { return problem_; }

  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    screen::Kit kit(machine, process.dataSeg);
    helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, kTransferSize, {0x0000, process.codeSeg}});
    viewer::ViewerState state;
    state.file.files = &files;
    int16_t erFlag = 0;
    int16_t screen = 1;
    std::array<uint8_t, helpfile::FileHeader::kSize> header{};
    helpfile::TxOpenHelpFile(files, dosName_, state.file.handle, erFlag, screen, header);
    // Leaves before anything is painted, so `take` is not called for a file that did not open.
    if (erFlag != 0) {
      problem_ = OpenError(erFlag);
      return 1;
    }
    state.file.header = helpfile::FileHeader::decode(header);
    // The background must be on the screen before SaveRect copies it into the state; the other way
    // round the copy would hold what was there before.
    putBackground(kit);
    state.savedScreen.resize(screen::rectCells(1, 1, kRows, kColumns));
    kit.SaveRect(1, 1, kRows, kColumns, state.savedScreen);

    viewer::ViewerCore core(kit, viewer::kRoutineOptions);
    for (int n = 1; n <= state.file.header.screenCount; ++n) take_(paint(kit, core, state, n));
    files.close(state.file.handle, erFlag);
    return 0;
  }

 private:
  void putBackground(screen::Kit& kit) {
    if (background_) {
      kit.RestoreRect(1, 1, kRows, kColumns, *background_);
      return;
    }
    kit.MoveCursor(1, 1);
    // One string of 2000 characters, printed from the top left corner, covers all 25 rows.
    kit.PrintAttr(std::string(kRows * kColumns, kShade), kShadeColour);
  }

  // The order counts: the window is drawn, then the highlight, and only then are the cells read,
  // so the selected bar is part of the picture. The links are taken from the view that ShowScreen
  // has just filled for this screen.
  static PaintedScreen paint(screen::Kit& kit, viewer::ViewerCore& core, viewer::ViewerState& state, int n) {
    state.currentScreen = static_cast<int16_t>(n);
    core.ShowScreen(state, false);
    core.UpdateHighlight(state.view, state.selected);
    PaintedScreen painted;
    painted.number = n;
    kit.SaveRect(1, 1, kRows, kColumns, painted.cells);
    const viewer::ScreenView& view = state.view;
    for (int k = 1; k <= view.slotCount; ++k) {
      const viewer::ViewLink& link = view.link(k);
      if (link.line == 0) continue;  // an empty slot
      // The view's positions are relative to the window's corner and are made screen positions
      // here. The 2 counts the cells beside the text: a link of 5 characters has a bar of 7.
      painted.links.push_back({k, view.boxTop + link.line, view.boxLeft + link.column, link.length + 2,
                               viewer::ScreenToShow(link.target, state.file.header)});
    }
    painted.linkAttribute = view.linkColor;
    painted.selectAttribute = view.selectAttr;
    // The last screen gets no successor even with auto linking on, so number + 1 is a screen of
    // the file wherever this is true.
    painted.next = view.autoLink != 0 && n < state.file.header.screenCount;
    // For a line of blanks the search returns npos, and npos + 1 wraps to 0, which leaves an empty
    // string.
    for (const std::string& line : view.text) painted.text.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return painted;
  }

  std::string dosName_;
  const std::optional<ScreenCells>& background_;
  const std::function<void(const PaintedScreen&)>& take_;
  std::string problem_;
};

}  // namespace

std::string PaintScreens(const std::filesystem::path& folder, const std::string& fileName,
                         const std::optional<ScreenCells>& background,
                         const std::function<void(const PaintedScreen&)>& take) {
  std::unique_ptr<pc::Machine> machine = pc::boot({.mouse = false});
  if (int error = machine->dos().mount('C', folder, pc::DriveAccess::ReadWrite)) {
    return folder.string() + ": cannot be opened (error " + std::to_string(error) + ")";
  }
  NoInput input;
  machine->setInputSource(&input);
  // Held here as well as by the machine, so that the problem can still be read after the run.
  auto program = std::make_shared<PainterProgram>("C:\\" + fileName, background, take);
  machine->dos().run(program, "C:\\TXPAINT.EXE", "");
  // `input` is destroyed before `machine`, as it was declared later; the machine must not keep a
  // pointer to it.
  machine->setInputSource(nullptr);
  return program->problem();
}

}  // namespace webexport
