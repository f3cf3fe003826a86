/*
 * Reads a whole regular file into memory and decides whether two paths mean one file. Failures
 * come back as message text, not exceptions, from the system calls used here.
 */
#include "tools/txhc/host_files.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace txhc {

namespace {

std::string Failure(const std::filesystem::path& path, const char* action, int error) {
  return path.string() + ": cannot " + action + ": " + std::strerror(error);
}

}  // namespace

std::string ReadHostFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(path, "open", errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return path.string() + ": not a regular file";
  }
  bytes.clear();
  // The size is only a hint: the loop reads until end of file, so a file that grows or shrinks
  // meanwhile still gives the bytes actually read.
  bytes.reserve(static_cast<size_t>(info.st_size));  // one copy of the file, however large
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may overwrite errno.
      int error = errno;
      ::close(fd);
      return Failure(path, "read", error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return "";
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // equivalent needs existing files, so paths not yet created are compared by their resolved
  // spelling.
  auto canonicalA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  auto canonicalB = std::filesystem::weakly_canonical(b, error);
  return !error && canonicalA == canonicalB;
}

}  // namespace txhc
