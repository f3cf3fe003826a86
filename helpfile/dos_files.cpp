/*
 * Turns file operations into INT 21h calls that each end in one error number, 0 for success. The
 * operations go through call(), which hooks the critical-error handler for just that DOS call; the
 * handler leaves its number in critical_, and call() prefers it to the DOS code. Names and data
 * pass through the one transfer area, so an open or a read overwrites what was there.
 */
#include "helpfile/dos_files.hpp"

#include <algorithm>

#include "helpfile/file_errors.hpp"

namespace helpfile {

namespace {

constexpr uint8_t kDos = 0x21;
constexpr uint8_t kCriticalError = 0x24;
constexpr uint8_t kIgnore = 0;
constexpr int16_t kLastDevice = 4;

pc::Regs Function(uint8_t ah) {
  pc::Regs r;
  r.setAh(ah);
  return r;
}

uint16_t ExtendedError(pc::Machine& machine) {
  pc::Regs r = Function(0x59);
  r.bx = 0;
  machine.interrupt(kDos, r);
  return r.ax;
}

}  // namespace

DosFiles::DosFiles(pc::Machine& machine, FileArea area)
    : machine_(machine),
      calls_(machine),
      area_(area),
      criticalHandler_(pc::makeCode("file critical-error handler", [this](pc::Regs& r) { answerCriticalError(r); })) {
  pc::Regs r = Function(0x30);
  machine_.interrupt(kDos, r);
  dosMajor_ = r.al();
}

// Records the number of the critical error and tells DOS to ignore it, so
// that the call fails back to the operation.
void DosFiles::answerCriticalError(pc::Regs& r) {
  int16_t n = CriticalErrorNumber(r.di & 0xFF);
  if (dosMajor_ >= 3) n = RefinedByExtendedError(n, ExtendedError(machine_));
  critical_ = n;
  r.setAl(kIgnore);
}

// One DOS call with the critical-error handler in place: its error number.
template <typename DosCall>
int16_t DosFiles::call(DosCall dosCall) {
  // Cleared first, or a number left by an earlier call would be reported for this one's failure.
  critical_ = 0;
  pc::FarPtr previous = machine_.vector(kCriticalError);
  machine_.place(area_.criticalHandler, criticalHandler_);
  machine_.setVector(kCriticalError, area_.criticalHandler);
  uint16_t code = dosCall();
  // The old vector goes back before the handler's code is removed, so that INT 24h is not left
  // pointing at removed code.
  machine_.setVector(kCriticalError, previous);
  uint32_t at = area_.criticalHandler.linear();
  machine_.removeCodeIn(at, at + 1);
  if (code == 0) return 0;
  return critical_ != 0 ? critical_ : FileErrorNumber(code);
}

int16_t DosFiles::open(std::string_view name, int16_t& error) {
  if (name.empty() || name.size() > kMaxFileName) {
    error = FileErrorNumber(kBadFileName);
    return -1;
  }
  calls_.putName(area_.transfer, name, kMaxFileName + 1);
  uint16_t handle = 0;
  uint16_t code = 0;
  // call() returns only the translated number, so the raw DOS code is kept aside; both are
  // compared below, so that a differing critical-error number is not refined again.
  error = call([&] { return code = calls_.open(area_.transfer, screen::kReadWriteAccess, handle); });
  if (error == 0) return static_cast<int16_t>(handle);
  if (code == pc::kAccessDenied && error == FileErrorNumber(pc::kAccessDenied)) error = refineDeniedAccess(error);
  return -1;
}

int16_t DosFiles::refineDeniedAccess(int16_t number) {
  return dosMajor_ < 3 ? number : RefinedByExtendedError(number, ExtendedError(machine_));
}

int16_t DosFiles::seekTo(int16_t handle, uint8_t method, uint32_t offset, uint32_t& position) {
  if (handle == 0) return FileErrorNumber(pc::kInvalidHandle);
  return call([&] { return calls_.seek(static_cast<uint16_t>(handle), method, offset, position); });
}

uint32_t DosFiles::length(int16_t handle, int16_t& error) {
  uint32_t current = 0;
  uint32_t end = 0;
  uint32_t back = 0;
  // From position 100 in a file of 4000 bytes the seeks give 100, then 4000, then go back to 100.
  // A failure skips the seeks after it and makes the length 0.
  error = seekTo(handle, screen::kFromPosition, 0, current);
  if (error == 0) error = seekTo(handle, screen::kFromEnd, 0, end);
  if (error == 0) error = seekTo(handle, screen::kFromStart, current, back);
  return error == 0 ? end : 0;
}

void DosFiles::seek(int16_t handle, uint32_t position, int16_t& error) {
  uint32_t reached = 0;
  error = seekTo(handle, screen::kFromStart, position, reached);
}

uint16_t DosFiles::read(int16_t handle, std::span<uint8_t> into, int16_t& error) {
  if (into.empty()) {
    error = FileErrorNumber(kZeroRead);
    return 0;
  }
  size_t done = 0;
  error = 0;
  while (done < into.size() && error == 0) {
    // With a transfer area of 512 bytes, 1200 bytes are read as 512, 512 and 176. If the second
    // piece brings only 100, the loop ends with 612 bytes and the short-read error.
    uint16_t piece = static_cast<uint16_t>(std::min<size_t>(into.size() - done, area_.transferSize));
    uint16_t got = 0;
    error = call([&] { return calls_.read(static_cast<uint16_t>(handle), area_.transfer, piece, got); });
    if (error != 0) break;
    machine_.memory().read(area_.transfer.seg, area_.transfer.off, into.subspan(done, got));
    done += got;
    if (got < piece) error = FileErrorNumber(kShortRead);
  }
  return static_cast<uint16_t>(done);
}

void DosFiles::close(int16_t handle, int16_t& error) {
  // Handles 0 to 4 are refused without asking DOS; the -1 of a failed open is outside that range
  // and does reach DOS.
  if (handle >= 0 && handle <= kLastDevice) {
    error = FileErrorNumber(pc::kInvalidHandle);
    return;
  }
  error = call([&] { return calls_.close(static_cast<uint16_t>(handle)); });
}

}  // namespace helpfile
