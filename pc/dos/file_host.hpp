#pragma once
// An open file of the host, owned: the descriptor is closed with the object.
// Reads and writes go to explicit positions, since DOS keeps each handle's
// position itself. Failures come back as the host's error number.
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>

#include "pc/dos/host_descriptor.hpp"

namespace pc {

struct HostTransfer {
  size_t count = 0;  // bytes moved before the transfer ended
  int error = 0;     // the host's error number when it stopped short, else 0
};

class HostFile {
 public:
  HostFile() = default;
  explicit HostFile(Descriptor opened) : fd_(std::move(opened)) {}

  HostTransfer readAt(uint64_t position, std::span<uint8_t> into) const;
  HostTransfer writeAt(uint64_t position, std::span<const uint8_t> bytes) const;
  int resize(uint64_t size) const;        // 0 or the host's error number
  uint64_t size() const;
  int status(struct stat& st) const;      // 0 or the host's error number
  int removeWritePermission() const;      // 0 or the host's error number
  int addOwnerWritePermission() const;    // 0 or the host's error number
  int setModificationTime(time_t seconds) const;  // 0 or the host's error number
  // Reads and writes wait again (the file was opened without waiting).
  int waitOnTransfers() const;            // 0 or the host's error number

 private:
  Descriptor fd_;
};

// Whether a file with these host permission bits counts as read-only for
// DOS: nobody may write it.
bool grantsNoWriting(std::filesystem::perms permissions);

// The host refused writing a file that DOS still lets a program open for
// reading: a running executable, another user's file, a read-only mount.
bool refusesWriting(int hostError);

// The DOS error code that stands for a host error number.
uint16_t dosErrorFor(int hostError);

}  // namespace pc
