// TXTSRM as a Linux executable: the program in the emulated PC, going on into
// the DOS prompt when it stays resident.
#include <memory>

#include "apps/all_programs.hpp"
#include "apps/prompt_host_options.hpp"
#include "apps/resident_about.hpp"
#include "host/run_program.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/tsr/resident_viewer.hpp"

int main(int argc, char** argv) {
  apps::WriteAboutOnHelp(argc, argv, [] { return apps::ResidentAbout("TXTSRM, the resident help viewer (keyboard and mouse)"); });
  return host::runProgram(argc, argv, [] {
    return std::make_shared<tsr::ResidentViewer>(tsr::kTxTsrM, kinds::ThisProgramNameField());
  }, apps::PromptHostOptions(), apps::DosPromptFactory());
}
