// TXEXE as a Linux executable: the program in the emulated PC, with the name
// field of its own identity block.
#include "apps/stand_alone_viewer_app.hpp"
#include "programs/exe/viewer_builds.hpp"

int main(int argc, char** argv) {
  return apps::RunStandAloneViewer(argc, argv, "TXEXE, the stand-alone help viewer (keyboard only)", false,
                                   exe::MakeTxExe);
}
