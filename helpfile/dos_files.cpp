#include "helpfile/dos_files.hpp"

#include <algorithm>
#include <memory>
#include <vector>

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

pc::FarPtr GetVector(pc::Machine& machine, uint8_t n) {
  pc::Regs r = Function(0x35);
  r.setAl(n);
  machine.interrupt(kDos, r);
  return {r.bx, r.es};
}

void SetVector(pc::Machine& machine, uint8_t n, pc::FarPtr handler) {
  pc::Regs r = Function(0x25);
  r.setAl(n);
  r.ds = handler.seg;
  r.dx = handler.off;
  machine.interrupt(kDos, r);
}

// Records the number of the critical error and tells DOS to ignore it, so
// that the call fails back to the operation.
pc::NativeCode CriticalErrorHandler(pc::Machine& machine, uint8_t dosMajor, std::shared_ptr<int16_t> number) {
  return [&machine, dosMajor, number](pc::Regs& r) {
    int16_t n = CriticalErrorNumber(r.di & 0xFF);
    if (dosMajor >= 3) n = RefinedByExtendedError(n, ExtendedError(machine));
    *number = n;
    r.setAl(kIgnore);
  };
}

}  // namespace

DosFiles::DosFiles(pc::Machine& machine, FileArea area) : machine_(machine), area_(area) {
  pc::Regs r = Function(0x30);
  machine_.interrupt(kDos, r);
  dosMajor_ = r.al();
}

// One DOS call with the critical-error handler in place: its error number.
int16_t DosFiles::call(pc::Regs& r) {
  auto critical = std::make_shared<int16_t>(0);
  pc::FarPtr previous = GetVector(machine_, kCriticalError);
  machine_.place(area_.criticalHandler, "file critical-error handler",
                 CriticalErrorHandler(machine_, dosMajor_, critical));
  SetVector(machine_, kCriticalError, area_.criticalHandler);
  machine_.interrupt(kDos, r);
  SetVector(machine_, kCriticalError, previous);
  uint32_t at = area_.criticalHandler.linear();
  machine_.removeCodeIn(at, at + 1);
  if (!r.carry) return 0;
  return *critical != 0 ? *critical : FileErrorNumber(r.ax);
}

int16_t DosFiles::open(std::string_view name, int16_t& error) {
  if (name.empty() || name.size() > kMaxFileName) {
    error = FileErrorNumber(kBadFileName);
    return -1;
  }
  std::vector<uint8_t> asciiz(name.begin(), name.end());
  asciiz.push_back(0);
  machine_.memory().write(area_.transfer.seg, area_.transfer.off, asciiz);
  pc::Regs r = Function(0x3D);
  r.setAl(2);  // read and write, no sharing bits
  r.ds = area_.transfer.seg;
  r.dx = area_.transfer.off;
  error = call(r);
  if (error == 0) return static_cast<int16_t>(r.ax);
  if (r.ax == kDosAccessDenied && error == FileErrorNumber(kDosAccessDenied)) error = refineDeniedAccess(error);
  return -1;
}

int16_t DosFiles::refineDeniedAccess(int16_t number) {
  return dosMajor_ < 3 ? number : RefinedByExtendedError(number, ExtendedError(machine_));
}

int16_t DosFiles::seekTo(int16_t handle, uint8_t method, uint32_t offset, uint32_t& position) {
  if (handle == 0) return FileErrorNumber(kDosInvalidHandle);
  pc::Regs r = Function(0x42);
  r.setAl(method);
  r.bx = static_cast<uint16_t>(handle);
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  int16_t number = call(r);
  if (number == 0) position = uint32_t{r.dx} << 16 | r.ax;
  return number;
}

uint32_t DosFiles::length(int16_t handle, int16_t& error) {
  uint32_t current = 0;
  uint32_t end = 0;
  uint32_t back = 0;
  error = seekTo(handle, 1, 0, current);
  if (error == 0) error = seekTo(handle, 2, 0, end);
  if (error == 0) error = seekTo(handle, 0, current, back);
  return error == 0 ? end : 0;
}

void DosFiles::seek(int16_t handle, uint32_t position, int16_t& error) {
  uint32_t reached = 0;
  error = seekTo(handle, 0, position, reached);
}

uint16_t DosFiles::read(int16_t handle, std::span<uint8_t> into, int16_t& error) {
  if (into.empty()) {
    error = FileErrorNumber(kZeroRead);
    return 0;
  }
  size_t done = 0;
  error = 0;
  while (done < into.size() && error == 0) {
    uint16_t piece = static_cast<uint16_t>(std::min<size_t>(into.size() - done, area_.transferSize));
    pc::Regs r = Function(0x3F);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = piece;
    r.ds = area_.transfer.seg;
    r.dx = area_.transfer.off;
    error = call(r);
    if (error != 0) break;
    uint16_t got = std::min(r.ax, piece);
    machine_.memory().read(area_.transfer.seg, area_.transfer.off, into.subspan(done, got));
    done += got;
    if (got < piece) error = FileErrorNumber(kShortRead);
  }
  return static_cast<uint16_t>(done);
}

void DosFiles::close(int16_t handle, int16_t& error) {
  if (handle >= 0 && handle <= kLastDevice) {
    error = FileErrorNumber(kDosInvalidHandle);
    return;
  }
  pc::Regs r = Function(0x3E);
  r.bx = static_cast<uint16_t>(handle);
  error = call(r);
}

}  // namespace helpfile
