/*
 * Carries out positioned transfers and permission, size and time changes on one host descriptor,
 * and sorts host error numbers into DOS ones. Transfers loop until the span is used up or the host
 * stops them, and report the bytes moved along with the error. Nothing here moves the descriptor's
 * own offset.
 */
#include "pc/dos/file_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos/file_errors.hpp"

namespace pc {

HostTransfer HostFile::readAt(uint64_t position, std::span<uint8_t> into) const {
  HostTransfer t;
  while (t.count < into.size()) {
    ssize_t n = ::pread(fd_.get(), into.data() + t.count, into.size() - t.count, static_cast<off_t>(position + t.count));
    if (n < 0 && errno == EINTR) continue;
    // End of file leaves the error at 0. If 300 of 512 bytes arrive before a failure, the result
    // holds both 300 and the error.
    if (n < 0) t.error = errno;
    if (n <= 0) break;
    t.count += static_cast<size_t>(n);
  }
  return t;
}

HostTransfer HostFile::writeAt(uint64_t position, std::span<const uint8_t> bytes) const {
  HostTransfer t;
  while (t.count < bytes.size()) {
    ssize_t n = ::pwrite(fd_.get(), bytes.data() + t.count, bytes.size() - t.count, static_cast<off_t>(position + t.count));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that moves nothing would loop forever, so it ends as a full disk.
      t.error = n < 0 ? errno : ENOSPC;
      break;
    }
    t.count += static_cast<size_t>(n);
  }
  return t;
}

int HostFile::resize(uint64_t size) const {
  return ::ftruncate(fd_.get(), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

uint64_t HostFile::size() const {
  struct stat st {};
  // A failed query looks like an empty file.
  return ::fstat(fd_.get(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

int HostFile::status(struct stat& st) const { return ::fstat(fd_.get(), &st) == 0 ? 0 : errno; }

int HostFile::setModificationTime(time_t seconds) const {
  // The first entry is the access time, which stays as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  return ::futimens(fd_.get(), times) == 0 ? 0 : errno;
}

int HostFile::removeWritePermission() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return errno;
  // Clears all three write bits and keeps the rest: 0644 becomes 0444.
  return ::fchmod(fd_.get(), st.st_mode & 07555) == 0 ? 0 : errno;
}

int HostFile::addOwnerWritePermission() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return errno;
  // Only the owner gets writing back: 0444 becomes 0644.
  return ::fchmod(fd_.get(), (st.st_mode & 07777) | S_IWUSR) == 0 ? 0 : errno;
}

int HostFile::waitOnTransfers() const {
  int flags = ::fcntl(fd_.get(), F_GETFL);
  if (flags < 0) return errno;
  // F_SETFL replaces the status flags, so the current ones are read first and only O_NONBLOCK is
  // dropped.
  return ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK) == 0 ? 0 : errno;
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
    // Errors without a case, EISDIR from a non-regular file among them, become access denied.
    default: return kAccessDenied;
  }
}

}  // namespace pc
