#include "host/foreground/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace foreground {

namespace {

constexpr int kExitCannotRun = 127;  // what a shell gives for a command it cannot run
constexpr auto kHangupGrace = std::chrono::milliseconds(300);
constexpr char kStopped = 'S';  // the leader's news: the program stopped

// In the leader: the terminal's far side and the news to this side.
constexpr int kFarSide = 0;
constexpr int kNews = 1;

// Reads errno, so it has to run before another call can change it: start builds the message before
// it closes the terminal.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// What the program runs: its own words, or the shell with the command.
struct Commandline {
  std::vector<std::string> words;
  std::vector<char*> argv;  // into words, null at the end
};

Commandline commandline(const std::string& command) {
  Commandline c;
  c.words = PlainWords(command).value_or(std::vector<std::string>{});
  for (std::string& word : c.words) c.argv.push_back(word.data());
  c.argv.push_back(nullptr);
  return c;
}

void setHandler(int sig, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void defaultSignals() {
  for (int sig = 1; sig < NSIG; ++sig) setHandler(sig, SIG_DFL);
}

void unblockSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the program, between fork and exec: its own process group in the
// foreground of the terminal, the terminal as its standard handles.
[[noreturn]] void runProgram(const std::string& command, const Commandline& own, const winsize& size) {
  setpgid(0, 0);
  tcsetpgrp(kFarSide, getpid());
  dup2(kFarSide, 1);
  dup2(kFarSide, 2);
  defaultSignals();
  unblockSignals();
  setenv("TERM", "xterm-256color", 1);
  setenv("COLUMNS", std::to_string(size.ws_col).c_str(), 1);
  setenv("LINES", std::to_string(size.ws_row).c_str(), 1);
  if (own.argv.size() > 1) execvp(own.argv[0], own.argv.data());
  // Not a program of the PATH: perhaps the shell's own; the shell says if not.
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  static const char kMessage[] = "cannot run /bin/sh\r\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitCannotRun);
}

volatile sig_atomic_t gProgram = 0;

// The leader's SIGHUP and SIGTERM go on to the program, as a shell's do.
void passOn(int sig) {
  if (gProgram > 0) kill(-gProgram, sig);
}

// Ends the leader as the program ended: by the same signal (without a
// second core dump), or with its exit status.
[[noreturn]] void endAs(int status) {
  if (!WIFSIGNALED(status)) _exit(WEXITSTATUS(status));
  int sig = WTERMSIG(status);
  struct rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  setHandler(sig, SIG_DFL);
  unblockSignals();
  kill(getpid(), sig);
  _exit(128 + sig);
}

// The leader, between fork and its end: a session of its own with the
// terminal's far side as its controlling terminal; it starts the program
// and waits for it. When the program stops, it says so and stops too, so
// that this side (the host) can stop its own run; continued, it continues
// the program in the foreground.
[[noreturn]] void leadSession(const char* farSide, int news, const std::string& command, const Commandline& own,
                              const winsize& size) {
  defaultSignals();
  setsid();
  int far = open(farSide, O_RDWR);
  if (far < 0) _exit(kExitCannotRun);
  ioctl(far, TIOCSCTTY, 0);
  ioctl(far, TIOCSWINSZ, &size);
  dup2(far, kFarSide);
  dup2(news, kNews);
  close_range(kNews + 1, ~0U, 0);  // the host's descriptors: the program holds only its terminal
  fcntl(kNews, F_SETFD, FD_CLOEXEC);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) setHandler(sig, SIG_IGN);
  pid_t program = fork();
  if (program < 0) _exit(kExitCannotRun);
  if (program == 0) runProgram(command, own, size);
  gProgram = program;
  setpgid(program, program);
  tcsetpgrp(kFarSide, program);
  setHandler(SIGHUP, passOn);
  setHandler(SIGTERM, passOn);
  unblockSignals();
  for (;;) {
    int status = 0;
    if (waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(kExitCannotRun);
    }
    if (!WIFSTOPPED(status)) endAs(status);
    (void)!::write(kNews, &kStopped, 1);
    raise(SIGSTOP);
    tcsetpgrp(kFarSide, program);
    kill(-program, SIGCONT);
  }
}

ChildEnd endFromStatus(int status) {
  // Killed by signal 9 gives {137, 9}; a plain exit with 3 gives {3, 0}.
  if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
  return {WEXITSTATUS(status), 0};
}

}  // namespace

std::optional<std::vector<std::string>> PlainWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./+,:@%", c)) {
      word += c;
    } else {
      return std::nullopt;
    }
  }
  if (words.empty()) return std::nullopt;
  return words;
}

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& command, int columns, int rows,
                                                  std::string& error) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    error = systemError("cannot open a pseudo-terminal");
    return nullptr;
  }
  char farSide[128];
  int news[2];
  if (grantpt(terminal) != 0 || unlockpt(terminal) != 0 || ptsname_r(terminal, farSide, sizeof farSide) != 0 ||
      pipe2(news, O_CLOEXEC) != 0) {
    error = systemError("cannot prepare the pseudo-terminal");
    close(terminal);
    return nullptr;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(terminal, TIOCSWINSZ, &size);
  Commandline own = commandline(command);
  // No handler of the host's may run in the child before it has put back
  // the signals' defaults.
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previous);
  pid_t pid = fork();
  if (pid == 0) leadSession(farSide, news[1], command, own, size);
  int forkError = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  close(news[1]);
  if (pid < 0) {
    errno = forkError;
    error = systemError("cannot start a process");
    close(terminal);
    close(news[0]);
    return nullptr;
  }
  fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  fcntl(news[0], F_SETFL, fcntl(news[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(terminal, news[0], pid));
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
  close(news_);
}

// SIGHUP to the leader's and the program's process groups, as a terminal
// that goes away sends it; SIGKILL when one is still there after a short
// grace.
void ChildProcess::endChild() {
  if (ended()) return;
  pid_t foreground = tcgetpgrp(terminal_);  // the far side's foreground group: the program's
  kill(-pid_, SIGHUP);
  kill(pid_, SIGCONT);  // a stopped leader passes the hangup on
  if (foreground > 0) {
    kill(-foreground, SIGHUP);
    kill(-foreground, SIGCONT);
  }
  auto deadline = std::chrono::steady_clock::now() + kHangupGrace;
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (ended()) return;
  if (foreground > 0) kill(-foreground, SIGKILL);
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  reap(0);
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
  pollfd watched[2] = {{terminal_, POLLIN, 0}, {news_, POLLIN, 0}};
  return poll(watched, 2, timeoutMs) > 0 && (watched[0].revents & (POLLIN | POLLHUP)) != 0;
}

void ChildProcess::reap(int options) {
  if (end_) return;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
  }
  if (got == pid_) end_ = endFromStatus(status);
}

std::optional<ChildEnd> ChildProcess::ended() {
  reap(WNOHANG);
  return end_;
}

// The leader says the program stopped, then stops itself: it is waited for
// until it has, so that resume() cannot come before its stop.
bool ChildProcess::takeStop() {
  char news[16];
  ssize_t n;
  while ((n = ::read(news_, news, sizeof news)) < 0 && errno == EINTR) {
  }
  if (n <= 0 || end_) return false;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, WUNTRACED)) < 0 && errno == EINTR) {
  }
  if (got != pid_) return false;
  if (!WIFSTOPPED(status)) {
    end_ = endFromStatus(status);
    return false;
  }
  return true;
}

void ChildProcess::resume() { kill(pid_, SIGCONT); }

std::string SignalName(int signal) {
  const char* name = strsignal(signal);
  return name ? name : "unknown signal";
}

}  // namespace foreground
