#include "host/foreground/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace foreground {

namespace {

constexpr int kExitCannotRun = 127;  // what a shell gives for a command it cannot run
constexpr auto kHangupGrace = std::chrono::milliseconds(300);

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// In the child, between fork and exec: a session of its own with the
// terminal's far side as its controlling terminal and standard handles.
[[noreturn]] void runChild(const char* farSide, const std::string& command, const winsize& size) {
  setsid();
  int far = open(farSide, O_RDWR);
  if (far < 0) _exit(kExitCannotRun);
  ioctl(far, TIOCSCTTY, 0);
  ioctl(far, TIOCSWINSZ, &size);
  for (int fd = 0; fd < 3; ++fd) dup2(far, fd);
  if (far > 2) close(far);
  close_range(3, ~0U, 0);  // whatever the parent opened without close-on-exec
  for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM, SIGXFSZ}) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setenv("TERM", "xterm-256color", 1);
  setenv("COLUMNS", std::to_string(size.ws_col).c_str(), 1);
  setenv("LINES", std::to_string(size.ws_row).c_str(), 1);
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  static const char kMessage[] = "cannot run /bin/sh\r\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitCannotRun);
}

ChildEnd endFromStatus(int status) {
  if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
  return {WEXITSTATUS(status), 0};
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& command, int columns, int rows,
                                                  std::string& error) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    error = systemError("cannot open a pseudo-terminal");
    return nullptr;
  }
  char farSide[128];
  if (grantpt(terminal) != 0 || unlockpt(terminal) != 0 || ptsname_r(terminal, farSide, sizeof farSide) != 0) {
    error = systemError("cannot prepare the pseudo-terminal");
    close(terminal);
    return nullptr;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(terminal, TIOCSWINSZ, &size);
  pid_t pid = fork();
  if (pid < 0) {
    error = systemError("cannot start a process");
    close(terminal);
    return nullptr;
  }
  if (pid == 0) runChild(farSide, command, size);
  fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(terminal, pid));
}

void ChildProcess::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(terminal_, TIOCSWINSZ, &size);
}

ChildProcess::~ChildProcess() {
  endChild();
  close(terminal_);
}

// SIGHUP to the child's process group, as a terminal that goes away sends
// it; SIGKILL when it is still there after a short grace.
void ChildProcess::endChild() {
  if (ended()) return;
  kill(-pid_, SIGHUP);
  kill(pid_, SIGHUP);
  auto deadline = std::chrono::steady_clock::now() + kHangupGrace;
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (ended()) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  end_ = endFromStatus(status);
}

size_t ChildProcess::read(char* buffer, size_t size, bool& closed) {
  for (;;) {
    ssize_t n = ::read(terminal_, buffer, size);
    if (n > 0) return static_cast<size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    // EIO: no process holds the far side any more.
    closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    return 0;
  }
}

size_t ChildProcess::write(const char* bytes, size_t size) {
  for (;;) {
    ssize_t n = ::write(terminal_, bytes, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return 0;
  }
}

bool ChildProcess::waitForOutput(int timeoutMs) {
  pollfd p{terminal_, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

std::optional<ChildEnd> ChildProcess::ended() {
  if (end_) return end_;
  int status = 0;
  pid_t got = waitpid(pid_, &status, WNOHANG);
  if (got == pid_) end_ = endFromStatus(status);
  return end_;
}

std::string SignalName(int signal) {
  const char* name = strsignal(signal);
  return name ? name : "unknown signal";
}

}  // namespace foreground
