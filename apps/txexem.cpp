// TXEXEM as a Linux executable: the program in the emulated PC, with the name
// field of its own identity block.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/stand_alone_about.hpp"
#include "apps/viewer_help.hpp"
#include "host/run_program.hpp"
#include "programs/exe/viewer_builds.hpp"
#include "programs/kinds/kinds.hpp"

int main(int argc, char** argv) {
  apps::WriteAboutOnHelp(argc, argv, apps::StandAloneAbout("TXEXEM, the stand-alone help viewer (keyboard and mouse)"));
  std::shared_ptr<exe::StandAloneViewer> viewer;
  int status = host::runProgram(argc, argv, [&viewer] { return viewer = exe::MakeTxExeM(kinds::ThisProgramNameField()); });
  if (viewer && viewer->reportedError() != 0) {
    std::string line = std::filesystem::path(argv[0]).filename().string() + ": " + apps::ErrorAdvice(viewer->reportedError()) + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return status;
}
