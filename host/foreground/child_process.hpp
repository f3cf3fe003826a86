#pragma once
// A Linux command run in a pseudo-terminal of its own, as a terminal runs a
// program: a small session leader holds the terminal's far side and starts
// the program in a process group of its own, the terminal's foreground one,
// so that the terminal's signals (Ctrl-C, Ctrl-Z, a change of size) reach
// the program and it may stop itself. A command of plain words is run
// itself; any other (or one that is no program on the PATH, a shell's own
// command) through /bin/sh -c. The leader ends as the program ended (its
// exit status, or killed by the same signal) and stops when the program
// stops, telling this side first. This side reads what the child writes
// and writes the keys. Every descriptor is close-on-exec, so the program
// holds only its terminal. A child still running when the object goes away
// is sent SIGHUP and, if it does not end soon after, SIGKILL; it is always
// waited for, so it never stays a zombie.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // Whether the program stopped itself since the last call (Ctrl-Z in it),
  // without waiting; it stays stopped until resume().
  bool takeStop();
  // Lets a stopped program go on, in the terminal's foreground again.
  void resume();

  pid_t pid() const { return pid_; }
  // This side of the terminal, readable when the child wrote.
  int descriptor() const { return terminal_; }
  // Readable when the program stopped or the child ended.
  int newsDescriptor() const { return news_; }

 private:
  ChildProcess(int terminal, int news, pid_t pid) : terminal_(terminal), news_(news), pid_(pid) {}
  void endChild();
  void reap(int options);

  int terminal_;
  int news_;
  pid_t pid_;
  std::optional<ChildEnd> end_;
};

// The words of a command that needs no shell to run it: blanks between
// words of letters, digits and - _ . / + , : @ % only. Nothing for any
// other command (quotes, expansions, redirections, assignments ...).
std::optional<std::vector<std::string>> PlainWords(const std::string& command);

// "Killed" for 9, "Hangup" for 1: the system's name of a signal.
std::string SignalName(int signal);

}  // namespace foreground
