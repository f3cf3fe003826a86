#include "pc/dos/resolve_beneath.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace pc {

namespace {

constexpr int kLinkLimit = 40;     // as many as the kernel follows in one path
constexpr int kRaceRetries = 8;    // openat2 asks again when a rename raced a ".."

std::atomic<bool> stepByStepForTests{false};

std::deque<std::string> namesOf(std::string_view path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) names.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return names;
}

// The target of a link: of the entry `name` in `folder`, or with an empty
// name of the link that `folder` itself was opened on (O_PATH | O_NOFOLLOW).
bool readLink(int folder, const std::string& name, std::string& target) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Whether openat2 is there: an older kernel has no such call (ENOSYS), and
// a sandbox may refuse calls it does not know (EPERM).
bool kernelResolves() {
  static const bool present = [] {
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd >= 0) ::close(static_cast<int>(fd));
    return fd >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return present;
}

int openWithKernel(int folder, std::string_view relative, int flags, mode_t mode, Descriptor& opened) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  std::string path = relative.empty() ? std::string(".") : std::string(relative);
  for (int attempt = 0;; ++attempt) {
    long fd = ::syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
    if (fd >= 0) {
      opened = Descriptor(static_cast<int>(fd));
      return 0;
    }
    if (errno != EAGAIN || attempt == kRaceRetries) return errno;
  }
}

// The walk: `folders` holds the folders entered below the starting one, so
// that ".." goes back to the one before and never above the first.
class Walk {
 public:
  Walk(int start, int flags, mode_t mode) : start_(start), flags_(flags | O_CLOEXEC), mode_(mode) {}

  int run(std::string_view relative, Descriptor& opened) {
    if (relative.starts_with('/')) return EXDEV;
    pending_ = namesOf(relative);
    while (!pending_.empty()) {
      std::string name = std::move(pending_.front());
      pending_.pop_front();
      if (name == ".") continue;
      if (name == "..") {
        if (folders_.empty()) return EXDEV;
        folders_.pop_back();
        continue;
      }
      bool last = pending_.empty();
      int e = last && !(flags_ & O_PATH) ? openLast(name, opened) : step(name, last, opened);
      if (e != kFollowed) return e;
    }
    // The path named a folder on the way (the start itself for an empty path).
    int fd = ::openat(current(), ".", flags_, mode_);
    if (fd < 0) return errno;
    opened = Descriptor(fd);
    return 0;
  }

 private:
  static constexpr int kFollowed = -1;  // a name was taken; the walk goes on

  int current() const { return folders_.empty() ? start_ : folders_.back().get(); }

  // A link's names take the link's place; they resolve from its folder.
  int follow(const std::string& target) {
    if (++links_ > kLinkLimit) return ELOOP;
    if (target.empty()) return ENOENT;
    if (target.front() == '/') return EXDEV;
    std::deque<std::string> names = namesOf(target);
    pending_.insert(pending_.begin(), names.begin(), names.end());
    return kFollowed;
  }

  // The last name, opened as asked but never through a link.
  int openLast(const std::string& name, Descriptor& opened) {
    int fd = ::openat(current(), name.c_str(), flags_ | O_NOFOLLOW, mode_);
    if (fd >= 0) {
      opened = Descriptor(fd);
      return 0;
    }
    int error = errno;
    std::string target;
    return readLink(current(), name, target) ? follow(target) : error;
  }

  // A folder on the way, or the last name when only a path descriptor is asked for.
  int step(const std::string& name, bool last, Descriptor& opened) {
    int fd = ::openat(current(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    Descriptor entry(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
      std::string target;
      return readLink(fd, "", target) ? follow(target) : errno;
    }
    if (last) {
      if ((flags_ & O_DIRECTORY) && !S_ISDIR(st.st_mode)) return ENOTDIR;
      opened = std::move(entry);
      return 0;
    }
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    folders_.push_back(std::move(entry));
    return kFollowed;
  }

  int start_;
  int flags_;
  mode_t mode_;
  std::deque<std::string> pending_;
  std::vector<Descriptor> folders_;
  int links_ = 0;
};

}  // namespace

int openBeneathStepByStep(int folder, std::string_view relative, int flags, mode_t mode, Descriptor& opened) {
  return Walk(folder, flags, mode).run(relative, opened);
}

int openBeneath(int folder, std::string_view relative, int flags, mode_t mode, Descriptor& opened) {
  if (kernelResolves() && !stepByStepForTests) return openWithKernel(folder, relative, flags, mode, opened);
  return openBeneathStepByStep(folder, relative, flags, mode, opened);
}

void resolveStepByStep(bool always) { stepByStepForTests = always; }

}  // namespace pc
