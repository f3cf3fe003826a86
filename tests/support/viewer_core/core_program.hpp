#pragma once
// The viewer core driven pass by pass from a DOS program of its own, as the
// viewer's tests and its benchmark drive it: the program opens a help file,
// saves the screen, shows screen 1 with the options and hands the core and
// its state to a body.
#include <functional>
#include <string>

#include "pc/core/machine.hpp"
#include "viewer/viewer_core.hpp"

namespace txtest {

using CoreBody = std::function<void(pc::Machine&, viewer::ViewerCore&, viewer::ViewerState&)>;

// Runs body in the program over the help file at helpPath (a DOS path on a
// drive the caller mounted), with no input: every poll finds nothing. Returns
// the program's exit code: 0, or 1 when the file did not open (and body was
// not run).
int RunViewerCore(pc::Machine& machine, const std::string& helpPath, viewer::CoreOptions options, CoreBody body);

}  // namespace txtest
