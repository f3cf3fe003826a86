#pragma once
// The Linux entry point of the resident viewers and their bound copies:
// --help says what the viewer is; the host's line below the PC screen names
// the hot key; a start-up that installs nothing is followed by a plain line
// on standard error saying what to do, behind the DOS message, which stays
// as it is.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "apps/all_programs.hpp"
#include "apps/hint_lines.hpp"
#include "apps/prompt_host_options.hpp"
#include "apps/resident_about.hpp"
#include "apps/viewer_help.hpp"
#include "host/run_program.hpp"
#include "programs/kinds/kinds.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace apps {

// What to do after a start-up that installed nothing, or that /U could not
// carry out; empty where there is nothing to do. The file errors are the
// viewer routine's numbers, as the stand-alone viewers report them.
inline std::string ResidentAdvice(const tsr::ResidentViewer& viewer) {
  switch (viewer.startUpOutcome()) {
    case tsr::StartUpOutcome::NoUsableHelpData:
      if (viewer.helpFileError() != 0) return ErrorAdvice(viewer.helpFileError());
      if (!viewer.helpHasTrailer()) return ErrorAdvice(-1);
      return "the help data bound to this program is damaged: bind the help file into the viewer again with txbind";
    case tsr::StartUpOutcome::NothingToRemove:
      return "no resident copy to remove: each run is a PC of its own, so /U removes a copy at the DOS prompt of "
             "the run that made it resident";
    case tsr::StartUpOutcome::NotRemoved:
      return "a program made resident after it holds its interrupts: remove that one first, then this one";
    case tsr::StartUpOutcome::Installed:
    case tsr::StartUpOutcome::AlreadyInstalled:
    case tsr::StartUpOutcome::Removed:
      break;
  }
  return "";
}

// what: the viewer in words; build: tsr::kTxTsr or tsr::kTxTsrM.
inline int RunResidentViewer(int argc, char** argv, const std::string& what, const tsr::ResidentBuild& build) {
  host::CommandLine line = host::readCommandLine(argc, argv, PromptHostOptions());
  WriteAboutOnHelp(line, [&what] { return ResidentAbout(WhatThisCopyIs(what)); });
  if (std::string ignored = IgnoredFileAdvice(argv[0], line); !ignored.empty()) {
    std::fputs((std::filesystem::path(argv[0]).filename().string() + ": " + ignored + "\n").c_str(), stderr);
    return host::kExitUsage;
  }
  line.options.hint = ResidentHint(BoundHotKeyName(), "pop up the help (Esc closes it)", !line.options.run.empty());
  std::shared_ptr<tsr::ResidentViewer> viewer;
  int status = host::runProgram(argv[0], std::move(line), [&] {
    return viewer = std::make_shared<tsr::ResidentViewer>(build, kinds::ThisProgramNameField());
  }, DosPromptFactory());
  std::string advice = viewer ? ResidentAdvice(*viewer) : "";
  if (!advice.empty()) {
    std::string name = std::filesystem::path(argv[0]).filename().string();
    std::fputs((name + ": " + advice + "\n").c_str(), stderr);
  }
  return status;
}

}  // namespace apps
