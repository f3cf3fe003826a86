/*
 * Gives the terminal back when a signal ends or stops the process. What that takes, the
 * descriptor, the bytes to send and both sets of modes, is stored beforehand in one static record,
 * so a handler only has to read it. Fatal signals restore the terminal and then die by default
 * action; the first SIGINT or SIGTERM, a continue and a resize only set flags, which the host
 * polls. giveTerminalBack does nothing until prepareHandover has stored a descriptor, and sends
 * the bytes only after noteTaken.
 */
#include "host/terminal_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

struct Handover {
  int fd = -1;
  std::array<char, 1024> giveBack{};
  size_t giveBackLength = 0;
  termios shellModes{};
  termios programModes{};
  bool haveModes = false;
};
Handover gHandover;
volatile sig_atomic_t gTaken = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gEndAsked = 0;

constexpr std::array kFatalSignals{SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kEndingSignals{SIGINT, SIGTERM};
constexpr std::array kNotedSignals{SIGTSTP, SIGCONT, SIGWINCH};
// Fatal handlers run on this stack, so a SIGSEGV from an exhausted normal stack can still restore
// the terminal.
std::array<char, 65536> gSignalStack;

// Continues after a partial write and retries on EINTR; any other failure abandons the rest.
void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void restoreAndDie(int sig) {
  giveTerminalBack();
  raise(sig);  // the handler was reset: this is the signal's default action
}

void restoreAndEnd(int) {
  giveTerminalBack();
  // Skips destructors and atexit handlers, which must not run from a signal handler.
  _exit(1);
}

// The first asks the host to end the run; a second ends it here.
void askToEnd(int sig) {
  if (gEndAsked) restoreAndEnd(sig);
  gEndAsked = sig;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// SIGTSTP: the terminal given back, the process stopped as by default; when
// it is continued, the program's modes again.
void suspend(int) {
  int savedErrno = errno;
  giveTerminalBack();
  install(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs; without this the raise would stay pending and
  // not stop the process here.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  install(SIGTSTP, suspend, SA_RESTART);
  if (gHandover.haveModes) tcsetattr(gHandover.fd, TCSANOW, &gHandover.programModes);
  // Only the modes are back by now: gTaken is 0, and this flag tells the host to do the rest.
  gContinued = 1;
  errno = savedErrno;
}

void noteContinued(int) { gContinued = 1; }
void noteResized(int) { gResized = 1; }

sigset_t handledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kFatalSignals) sigaddset(&set, sig);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig : kNotedSignals) sigaddset(&set, sig);
  return set;
}

void setGiveBack(const std::string& bytes) {
  // Bytes past the array are dropped: of 1100, the first 1024 are kept.
  size_t n = bytes.size() < gHandover.giveBack.size() ? bytes.size() : gHandover.giveBack.size();
  std::memcpy(gHandover.giveBack.data(), bytes.data(), n);
  gHandover.giveBackLength = n;
}

}  // namespace

void prepareHandover(int fd, const termios* shellModes, const termios* programModes, const std::string& giveBack) {
  gHandover.fd = fd;
  gHandover.haveModes = shellModes != nullptr && programModes != nullptr;
  if (gHandover.haveModes) {
    gHandover.shellModes = *shellModes;
    gHandover.programModes = *programModes;
  }
  setGiveBack(giveBack);
  gTaken = 0;
}

void changeGiveBack(const std::string& giveBack) {
  sigset_t blocked = handledSignals();
  sigset_t previous;
  // No handler may see new bytes with the old length.
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  setGiveBack(giveBack);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void changeProgramModes(const termios& programModes) {
  sigset_t blocked = handledSignals();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  gHandover.programModes = programModes;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void noteTaken() { gTaken = 1; }

void catchTerminalSignals() {
  stack_t stack{};
  stack.ss_sp = gSignalStack.data();
  stack.ss_size = gSignalStack.size();
  sigaltstack(&stack, nullptr);
  // SA_NODEFER lets the raise in restoreAndDie act at once.
  for (int sig : kFatalSignals) install(sig, restoreAndDie, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  // A leftover value would make the first Ctrl-C count as the second.
  gEndAsked = 0;
  for (int sig : kEndingSignals) install(sig, askToEnd, 0);  // no SA_RESTART: a sleep in poll ends
  install(SIGTSTP, suspend, SA_RESTART);
  install(SIGCONT, noteContinued, SA_RESTART);
  install(SIGWINCH, noteResized, SA_RESTART);
}

void releaseTerminalSignals() {
  for (int sig : kFatalSignals) install(sig, SIG_DFL, 0);
  for (int sig : kEndingSignals) install(sig, SIG_DFL, 0);
  for (int sig : kNotedSignals) install(sig, SIG_DFL, 0);
  // From here giveTerminalBack returns at once, so it has to be called before this.
  gHandover.fd = -1;
}

void giveTerminalBack() {
  if (gHandover.fd < 0) return;
  if (gTaken) writeAll(gHandover.fd, gHandover.giveBack.data(), gHandover.giveBackLength);
  // A repeated call sends no bytes, but sets the shell's modes again.
  gTaken = 0;
  if (gHandover.haveModes) tcsetattr(gHandover.fd, TCSANOW, &gHandover.shellModes);
}

bool takeContinuedSignal() {
  if (!gContinued) return false;
  gContinued = 0;
  return true;
}

bool takeResizedSignal() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

// Reading does not clear it; 0 means no end was asked.
int endSignal() { return gEndAsked; }

}  // namespace host
