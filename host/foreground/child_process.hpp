#pragma once
// A Linux command run through /bin/sh -c in a pseudo-terminal of its own:
// the child reads and writes the terminal's far side, this side reads what it
// writes and writes the keys. Every descriptor is close-on-exec, so the child
// holds only its terminal. A child still running when the object goes away
// is sent SIGHUP and, if it does not end soon after, SIGKILL; it is always
// waited for, so it never stays a zombie.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace foreground {

// How the child ended.
struct ChildEnd {
  int exitCode = 0;  // the exit status, or 128 + the signal as shells give it
  int signal = 0;    // the signal that killed it, 0 when it exited
};

class ChildProcess {
 public:
  // Starts the command with TERM=xterm-256color in a terminal of the size
  // given. Null with error set when the terminal or the process cannot be
  // made.
  static std::unique_ptr<ChildProcess> start(const std::string& command, int columns, int rows,
                                              std::string& error);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the child wrote, up to size bytes, without waiting. Returns
  // the count; 0 when nothing is there. closed is set once the terminal's
  // far side is closed by every process that had it.
  size_t read(char* buffer, size_t size, bool& closed);
  // Writes as much of the bytes as the terminal takes now; returns the count.
  size_t write(const char* bytes, size_t size);
  // Waits up to timeoutMs for output from the child (or its end); true when
  // there is something to read.
  bool waitForOutput(int timeoutMs);
  // Whether the child has ended; its end is kept once it has.
  std::optional<ChildEnd> ended();
  // Gives its terminal a new size; the kernel tells the child (SIGWINCH to
  // the terminal's foreground process group), as a terminal resized does.
  void resize(int columns, int rows);

  pid_t pid() const { return pid_; }
  // This side of the terminal, readable when the child wrote.
  int descriptor() const { return terminal_; }

 private:
  ChildProcess(int terminal, pid_t pid) : terminal_(terminal), pid_(pid) {}
  void endChild();

  int terminal_;
  pid_t pid_;
  std::optional<ChildEnd> end_;
};

// "Killed" for 9, "Hangup" for 1: the system's name of a signal.
std::string SignalName(int signal);

}  // namespace foreground
