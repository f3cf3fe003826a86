#include "tools/output_file/output_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/output_file/temporary_file.hpp"

namespace txoutput {

namespace {

namespace fs = std::filesystem;

std::string Failure(const fs::path& path, const char* action, int error) {
  return path.string() + ": cannot " + action + ": " + std::strerror(error);
}

mode_t DefaultMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A new or regular target, through a temporary file in its folder.
std::string Replace(const fs::path& output, const fs::path& target, std::span<const uint8_t> bytes,
                    std::optional<mode_t> mode) {
  TemporaryFile temporary;
  int error = temporary.create(target);
  if (error != 0) return Failure(output, "create a temporary file beside it", error);
  error = temporary.write(bytes.data(), bytes.size());
  if (error == 0) error = temporary.replaceTarget(mode.value_or(DefaultMode()));
  return error == 0 ? "" : Failure(output, "write", error);
}

// A device or FIFO, opened through `output` as it stands. Should it have
// become a regular file or a folder meanwhile, nothing is written into it.
std::string WriteDirectly(const fs::path& output, std::span<const uint8_t> bytes) {
  int fd = ::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(output, "open", errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return output.string() + ": cannot write: it changed while it was opened";
  }
  int error = 0;
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    else done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? "" : Failure(output, "write", error);
}

// An existing file of status `info` at `output`, a link followed or not.
std::string WriteTo(const fs::path& output, const struct stat& info, std::span<const uint8_t> bytes,
                    std::optional<mode_t> mode) {
  if (S_ISDIR(info.st_mode)) return Failure(output, "write", EISDIR);
  if (S_ISREG(info.st_mode)) return Replace(output, output, bytes, mode);
  return WriteDirectly(output, bytes);
}

// The link is followed by the kernel (stat), so that its rules on links in
// shared folders hold. A regular file it leads to is replaced by its path,
// found by realpath; both must name the same file. Anything else is written
// through the link as it stands (/dev/stdout leads to "pipe:[N]", no path).
std::string WriteThroughLink(const fs::path& output, std::span<const uint8_t> bytes, std::optional<mode_t> mode) {
  struct stat info {};
  if (::stat(output.c_str(), &info) != 0) {
    if (errno == ENOENT) return output.string() + ": cannot write: it is a symbolic link to a file that does not exist";
    return Failure(output, "write", errno);
  }
  if (!S_ISREG(info.st_mode)) return WriteTo(output, info, bytes, mode);
  char* resolved = ::realpath(output.c_str(), nullptr);
  if (resolved == nullptr) return Failure(output, "write", errno);
  fs::path target = resolved;
  std::free(resolved);
  struct stat found {};
  if (::lstat(target.c_str(), &found) != 0 || found.st_dev != info.st_dev || found.st_ino != info.st_ino) {
    return output.string() + ": cannot write: its symbolic link changed while it was followed";
  }
  return Replace(output, target, bytes, mode);
}

}  // namespace

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

std::string WriteOutputFile(const fs::path& path, std::span<const uint8_t> bytes, std::optional<mode_t> mode) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return Failure(path, "write", errno);
    return Replace(path, path, bytes, mode);
  }
  if (S_ISLNK(info.st_mode)) return WriteThroughLink(path, bytes, mode);
  return WriteTo(path, info, bytes, mode);
}

}  // namespace txoutput
