#pragma once
// The Linux entry point of the stand-alone viewers and their bound copies:
// --help says what the viewer is; after its run, an error it reported is
// followed by a plain line on standard error saying what to do.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "apps/hint_lines.hpp"
#include "apps/viewer_help.hpp"
#include "host/run_program.hpp"
#include "programs/exe/stand_alone_viewer.hpp"
#include "programs/kinds/kinds.hpp"

namespace apps {

inline std::string StandAloneAbout(const std::string& what) {
  return what + ".\n"
         "Shows the help bound into its own program file (bind one with txbind):\n"
         "screen 1 over a shaded screen, then the screens its links lead to.\n"
         "DOS arguments: /B  monochrome colours.\n"
         "Keys: Tab, Space, the arrows or a first letter select a link; Enter or a\n"
         "click follows it; PgUp goes back; PgDn pages on where the screen allows;\n"
         "Esc or a right click gives the screen back.\n";
}

// what: the viewer in words; mouse: whether it takes the mouse; make: the
// build's maker (exe::MakeTxExe ...).
inline int RunStandAloneViewer(int argc, char** argv, const std::string& what, bool mouse,
                               std::shared_ptr<exe::StandAloneViewer> (*make)(std::string nameField)) {
  host::CommandLine line = host::readCommandLine(argc, argv);
  WriteAboutOnHelp(line, [&what] { return StandAloneAbout(WhatThisCopyIs(what)); });
  if (std::string ignored = IgnoredFileAdvice(argv[0], line); !ignored.empty()) {
    std::fputs((std::filesystem::path(argv[0]).filename().string() + ": " + ignored + "\n").c_str(), stderr);
    return host::kExitUsage;
  }
  line.options.hint = StandAloneViewerHint(mouse && line.options.mouse);  // --no-mouse: no clicks
  std::shared_ptr<exe::StandAloneViewer> viewer;
  int status = host::runProgram(argv[0], std::move(line), [&] { return viewer = make(kinds::ThisProgramNameField()); });
  if (viewer && viewer->reportedError() != 0) {
    std::string name = std::filesystem::path(argv[0]).filename().string();
    std::fputs((name + ": " + ErrorAdvice(viewer->reportedError()) + "\n").c_str(), stderr);
  }
  return status;
}

}  // namespace apps
