#include "pc/dos/file_transfers.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

// A host failure during a transfer: an input/output error is a critical
// error of the drive, anything else a DOS error.
Outcome transferFailure(int hostError, uint16_t criticalCode) {
  return hostError == EIO ? Outcome::critical(criticalCode) : Outcome::error(dosErrorFor(hostError));
}

// How many of count bytes at an address fit below the end of memory.
size_t roomAt(FarPtr at, uint16_t count) {
  return std::min<size_t>(count, Memory::kSize - at.linear());
}

}  // namespace

Outcome FileTransfers::read(Regs& r, OpenFile& f, FarPtr buffer, uint16_t count) {
  size_t room = roomAt(buffer, count);
  size_t got = 0;
  if (f.device) {
    std::vector<uint8_t> bytes(room);
    got = devices_.read(*f.device, bytes);
    machine_.memory().write(buffer.seg, buffer.off, std::span(bytes).first(got));
  } else {
    if (f.access == kWriteAccess) return Outcome::error(kAccessDenied);
    // Straight into the caller's buffer: the host writes only the bytes it reads.
    std::span<uint8_t> into(room == 0 ? nullptr : &machine_.memory().at(buffer.linear()), room);
    HostTransfer t = f.cache.read(f.host, epoch(), f.position, into);
    if (t.count == 0 && t.error) return transferFailure(t.error, kReadFault);
    got = t.count;
    f.position += static_cast<uint32_t>(got);
  }
  machine_.memoryWritten(buffer.linear(), buffer.linear() + static_cast<uint32_t>(got));
  r.ax = static_cast<uint16_t>(got);
  return Outcome::done();
}

Outcome FileTransfers::writeToDevice(Regs& r, const OpenFile& f, std::span<const uint8_t> bytes) {
  if (!devices_.write(*f.device, bytes)) return Outcome::critical(kDriveNotReady);
  r.ax = static_cast<uint16_t>(bytes.size());
  return Outcome::done();
}

Outcome FileTransfers::writeToFile(Regs& r, OpenFile& f, std::span<const uint8_t> bytes) {
  if (f.access == kReadAccess || f.writeRefused) return Outcome::error(kAccessDenied);
  noteChange();
  if (bytes.empty()) {
    if (int e = f.host.resize(f.position)) return transferFailure(e, kWriteFault);
    r.ax = 0;
    return Outcome::done();
  }
  HostTransfer t = f.host.writeAt(f.position, bytes);
  // A full disk is a short count, as on DOS; other failures are errors.
  if (t.count == 0 && t.error && t.error != ENOSPC) return transferFailure(t.error, kWriteFault);
  f.position += static_cast<uint32_t>(t.count);
  r.ax = static_cast<uint16_t>(t.count);
  return Outcome::done();
}

Outcome FileTransfers::write(Regs& r, OpenFile& f, FarPtr buffer, uint16_t count) {
  std::vector<uint8_t> bytes(roomAt(buffer, count));
  machine_.memory().read(buffer.seg, buffer.off, bytes);
  return f.device ? writeToDevice(r, f, bytes) : writeToFile(r, f, bytes);
}

Outcome FileTransfers::seek(Regs& r, OpenFile& f, uint8_t method, int32_t offset) {
  if (method > 2) return Outcome::error(kInvalidFunction);
  if (!f.device) {
    int64_t base = method == 0 ? 0 : method == 1 ? f.position : static_cast<int64_t>(f.cache.size(f.host, epoch()));
    int64_t target = base + offset;
    if (target < 0) return Outcome::error(kSeekError);
    f.position = static_cast<uint32_t>(target);
  }
  r.ax = static_cast<uint16_t>(f.position);
  r.dx = static_cast<uint16_t>(f.position >> 16);
  return Outcome::done();
}

}  // namespace pc
