#include "pc/dos/file_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "pc/dos/file_errors.hpp"

namespace pc {

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

HostFile::HostFile(HostFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int HostFile::open(const std::filesystem::path& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  *this = HostFile();
  fd_ = fd;
  return 0;
}

HostTransfer HostFile::readAt(uint64_t position, std::span<uint8_t> into) const {
  HostTransfer t;
  while (t.count < into.size()) {
    ssize_t n = ::pread(fd_, into.data() + t.count, into.size() - t.count, static_cast<off_t>(position + t.count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) t.error = errno;
    if (n <= 0) break;
    t.count += static_cast<size_t>(n);
  }
  return t;
}

HostTransfer HostFile::writeAt(uint64_t position, std::span<const uint8_t> bytes) const {
  HostTransfer t;
  while (t.count < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + t.count, bytes.size() - t.count, static_cast<off_t>(position + t.count));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      t.error = n < 0 ? errno : ENOSPC;
      break;
    }
    t.count += static_cast<size_t>(n);
  }
  return t;
}

int HostFile::resize(uint64_t size) const {
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

uint64_t HostFile::size() const {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

int HostFile::removeWritePermission() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  return ::fchmod(fd_, st.st_mode & 07555) == 0 ? 0 : errno;
}

bool grantsNoWriting(std::filesystem::perms permissions) {
  using std::filesystem::perms;
  return (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

bool refusesWriting(int hostError) {
  return hostError == EACCES || hostError == EPERM || hostError == ETXTBSY || hostError == EROFS;
}

uint16_t dosErrorFor(int hostError) {
  switch (hostError) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EXDEV: return kNotSameDevice;
    default: return kAccessDenied;
  }
}

}  // namespace pc
