#pragma once
// An open file of the host, owned: the descriptor is closed with the object.
// Reads and writes go to explicit positions, since DOS keeps each handle's
// position itself. Failures come back as the host's error number.
#include <cstdint>
#include <filesystem>
#include <span>

namespace pc {

struct HostTransfer {
  size_t count = 0;  // bytes moved before the transfer ended
  int error = 0;     // the host's error number when it stopped short, else 0
};

class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Opens with the host's open flags; returns 0 or the host's error number.
  int open(const std::filesystem::path& path, int flags);

  HostTransfer readAt(uint64_t position, std::span<uint8_t> into) const;
  HostTransfer writeAt(uint64_t position, std::span<const uint8_t> bytes) const;
  int resize(uint64_t size) const;        // 0 or the host's error number
  uint64_t size() const;
  int removeWritePermission() const;      // 0 or the host's error number

 private:
  int fd_ = -1;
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
