#include "tools/output_file/temporary_file.hpp"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace txoutput {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kSignalCount = std::size(kEndingSignals);

// Of the target's name, so much is kept in the temporary file's name that
// the dot, the name and ".XXXXXX" stay within a folder entry's 255 bytes.
constexpr size_t kNameKept = 200;

// What the signal handler reads: the temporary file that exists, and the
// actions its installation replaced. Written only while the signals are held.
char g_path[PATH_MAX];
volatile sig_atomic_t g_pathSet = 0;
struct sigaction g_replaced[kSignalCount];
bool g_installed[kSignalCount];

// Async-signal-safe: unlink, sigaction and raise only.
void RemoveAndRaiseAgain(int signal) {
  if (g_pathSet) ::unlink(g_path);
  g_pathSet = 0;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);  // delivered, with the default action, once the handler returns
}

// Holds SIGINT, SIGTERM and SIGHUP back from this thread while it lives, so
// that the handler never sees the file half created or half renamed.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kEndingSignals) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A signal the process ignores stays ignored.
void RemoveOnSignal(const std::string& path) {
  std::memcpy(g_path, path.c_str(), path.size() + 1);
  g_pathSet = 1;
  for (size_t k = 0; k < kSignalCount; ++k) {
    struct sigaction current {};
    ::sigaction(kEndingSignals[k], nullptr, &current);
    g_installed[k] = current.sa_handler != SIG_IGN;
    if (!g_installed[k]) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndRaiseAgain;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    ::sigaction(kEndingSignals[k], &action, &g_replaced[k]);
  }
}

void ForgetOnSignal() {
  g_pathSet = 0;
  for (size_t k = 0; k < kSignalCount; ++k) {
    if (g_installed[k]) ::sigaction(kEndingSignals[k], &g_replaced[k], nullptr);
    g_installed[k] = false;
  }
}

}  // namespace

TemporaryFile::~TemporaryFile() { remove(); }

int TemporaryFile::create(const std::filesystem::path& target) {
  if (fd_ >= 0 || g_pathSet) return EBUSY;
  std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string name = target.filename().string().substr(0, kNameKept);
  std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
  if (pattern.size() >= PATH_MAX) return ENAMETOOLONG;
  SignalsHeld held;
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  fd_ = fd;
  path_ = pattern;
  target_ = target;
  RemoveOnSignal(pattern);
  return 0;
}

int TemporaryFile::write(const void* bytes, size_t size) {
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    ssize_t n = ::write(fd_, next, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    next += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int TemporaryFile::replaceTarget(mode_t mode) {
  int error = ::fchmod(fd_, mode) != 0 ? errno : 0;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0) {
    SignalsHeld held;
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
      error = errno;
    } else {
      ForgetOnSignal();
      path_.clear();
    }
  }
  if (error != 0) remove();
  return error;
}

void TemporaryFile::remove() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (path_.empty()) return;
  SignalsHeld held;
  ::unlink(path_.c_str());
  ForgetOnSignal();
  path_.clear();
}

}  // namespace txoutput
