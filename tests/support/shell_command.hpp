#pragma once
// A command line run through the shell, as a user types it, for tests of
// the built programs: what it wrote to standard output and how it ended.
#include <string>

namespace txtest {

struct ShellRun {
  int status = -1;     // the exit status; -1 when it did not exit (a signal) or could not start
  std::string output;  // standard output (with whatever the command line sends there)
};

ShellRun RunShell(const std::string& commandLine);

}  // namespace txtest
