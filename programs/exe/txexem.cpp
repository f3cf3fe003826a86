// TXEXEM: the stand-alone viewer with mouse support.
#include "programs/exe/stand_alone_viewer.hpp"
#include "programs/exe/viewer_builds.hpp"

namespace exe {

namespace {

// The flag and the routine are chosen as a pair: the program sets up and shows the mouse around
// TxViewOvrM.
constexpr StandAloneBuild kTxExeM{.programName = "TXEXEM",
                              .signOn = "Tarvix! EXE (M)Viewer  Version 1.01  (/B = Mono)",
                              .mouse = true,
                              .routine = viewer::TxViewOvrM};

}  // namespace

// Each viewer keeps its own copy of the build record.
std::shared_ptr<StandAloneViewer> MakeTxExeM(std::string nameField) {
  return std::make_shared<StandAloneViewer>(kTxExeM, std::move(nameField));
}

}  // namespace exe
