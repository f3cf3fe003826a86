/*
 * Runs one program on a pseudo-terminal and measures what it writes and uses. The constructor
 * forks and execs it; from then on output comes in through readSome, which updates the byte count,
 * the transcript, the last-byte time and the modelled screen together. The waiting methods loop
 * over readSome and judge by that shared state, so output is interpreted only while one of them
 * runs. The /proc readers find the program by child_, which stop() resets.
 */
#include "bench/pty_session.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace txbench {

namespace {

// The environment every program of the comparison gets: the same terminal
// and locale, and nothing that makes one of them do extra work.
void prepareEnvironment() {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("LESSHISTFILE", "-", 1);
  // COLUMNS and LINES could override the size set on the pseudo-terminal; LESS and LESSOPEN could
  // change what less does.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LESS", "LESSOPEN", "LESSCLOSE", "COLUMNS", "LINES", "INFOPATH"})
    unsetenv(name);
}

// Rounds down, and turns a deadline already past into 0, because poll takes a negative timeout as
// "wait for ever".
int milliseconds(Clock::duration d) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& workingFolder, PtySize ptySize)
    : screen_(ptySize.rows, ptySize.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(ptySize.rows);
  size.ws_col = static_cast<unsigned short>(ptySize.columns);
  // Taken before the fork, so a frame's time includes process creation and exec.
  started_ = Clock::now();
  lastByte_ = started_;
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) {
    prepareEnvironment();
    // The child leaves by _exit, so it neither runs the parent's exit handlers nor flushes its
    // copied stdio buffers.
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
}

PtySession::~PtySession() { stop(); }

void PtySession::stop() {
  if (child_ > 0) {
    // SIGKILL cannot be caught, so the waitpid that reaps the child does not hang on a program
    // that ignores signals.
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
}

// A false return has two meanings, which callers tell apart by master_: still open means nothing
// was read this time, -1 means the output has ended.
bool PtySession::readSome(Clock::duration wait) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, milliseconds(wait)) <= 0) return false;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    // The program has ended (EIO on the master): nothing more will come.
    if (n < 0 && errno == EINTR) return false;
    close(master_);
    master_ = -1;
    return false;
  }
  lastByte_ = Clock::now();
  bytes_ += static_cast<uint64_t>(n);
  received_.append(buffer, static_cast<size_t>(n));
  screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
  return true;
}

bool PtySession::waitForFrame(std::string_view expected, Clock::duration deadline, Clock::time_point& lastByte) {
  Clock::time_point end = Clock::now() + deadline;
  while (Clock::now() < end) {
    // A full kQuiet without output must pass before the screen is examined, so text that appears
    // in mid-frame does not end the wait.
    if (readSome(kQuiet)) continue;
    if (master_ < 0) return false;
    if (screen_.shows(expected)) {
      lastByte = lastByte_;
      return true;
    }
  }
  return false;
}

uint64_t PtySession::keyAndCount(std::string_view keys, Clock::duration deadline) {
  uint64_t before = bytes_;
  if (master_ < 0 || write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return 0;
  Clock::time_point end = Clock::now() + deadline;
  bool any = false;
  while (Clock::now() < end) {
    // The first answer may take the whole deadline; after it, a gap of kQuiet ends the count.
    bool got = readSome(any ? kQuiet : end - Clock::now());
    if (!got && (any || master_ < 0)) break;
    any = any || got;
  }
  return bytes_ - before;
}

bool PtySession::keyUntilGone(std::string_view keys, std::string_view text, Clock::duration deadline,
                              Clock::duration& took) {
  Clock::time_point sent = Clock::now();
  if (master_ < 0 || write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return false;
  Clock::time_point end = sent + deadline;
  while (Clock::now() < end) {
    if (!readSome(end - Clock::now())) continue;
    // Checked after each read without waiting for quiet, so the time ends at the chunk that
    // removed the text, not at the end of the frame.
    if (!screen_.shows(text)) {
      took = lastByte_ - sent;
      return true;
    }
  }
  return false;
}

void PtySession::drain(Clock::duration span) {
  Clock::time_point end = Clock::now() + span;
  while (Clock::now() < end) readSome(end - Clock::now());
}

double PtySession::processorSeconds() const {
  std::ifstream in("/proc/" + std::to_string(child_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces or ')', so fields are counted from the last
  // ')'. In "42 (a b) S 1", close + 2 lands on "S", field 3.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) utime = std::atol(field.c_str());
    if (k == 15) stime = std::atol(field.c_str());
  }
  // The fields are in clock ticks: 30 + 20 at 100 ticks a second gives 0.5.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PtySession::statusField(const char* name) const {
  std::ifstream in("/proc/" + std::to_string(child_) + "/status");
  std::string line;
  // Matching at the line's start matters: "voluntary_ctxt_switches:" also occurs inside
  // "nonvoluntary_ctxt_switches:".
  std::string prefix = std::string(name) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

long PtySession::peakResidentKiB() const { return statusField("VmHWM"); }

long PtySession::sleeps() const { return statusField("voluntary_ctxt_switches"); }

long PtySession::writeCalls() const {
  std::ifstream in("/proc/" + std::to_string(child_) + "/io");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("syscw:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace txbench
