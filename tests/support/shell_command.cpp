/*
 * Runs a command line through popen and reads its output to the end before it closes the pipe,
 * which yields the exit status.
 */
#include "tests/support/shell_command.hpp"

#include <sys/wait.h>

#include <cstdio>

namespace txtest {

ShellRun RunShell(const std::string& commandLine) {
  ShellRun run;
  std::FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace txtest
