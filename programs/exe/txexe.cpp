// TXEXE: the stand-alone viewer without mouse support.
#include "programs/exe/stand_alone_viewer.hpp"
#include "programs/exe/viewer_builds.hpp"

namespace exe {

namespace {

// The mouse flag is off, so the routine beside it is the one that works without a mouse.
constexpr StandAloneBuild kTxExe{.programName = "TXEXE",
                             .signOn = "Tarvix! EXE Viewer  Version 1.01  (/B = Mono)",
                             .mouse = false,
                             .routine = viewer::TxViewOvr};

}  // namespace

// Each viewer keeps its own copy of the build record.
std::shared_ptr<StandAloneViewer> MakeTxExe(std::string nameField) {
  return std::make_shared<StandAloneViewer>(kTxExe, std::move(nameField));
}

}  // namespace exe
