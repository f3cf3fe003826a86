#include "programs/manual/dos_services.hpp"

#include <algorithm>
#include <vector>

#include "helpfile/file_errors.hpp"

namespace manual {

namespace {

constexpr uint8_t kDos = 0x21;
constexpr uint8_t kCriticalError = 0x24;
constexpr uint8_t kIgnore = 0;
constexpr uint8_t kReadAccess = 0;
constexpr size_t kMaxFileName = 64;

pc::Regs Function(uint8_t ah) {
  pc::Regs r;
  r.setAh(ah);
  return r;
}

}  // namespace

DosServices::DosServices(pc::Machine& machine, DosArea area) : machine_(machine), area_(area) {}

void DosServices::installCriticalHandler() {
  pc::Regs get = Function(0x35);
  get.setAl(kCriticalError);
  machine_.interrupt(kDos, get);
  previousHandler_ = {get.bx, get.es};
  machine_.place(area_.criticalHandler, "TXDOCS critical-error handler", [this](pc::Regs& r) {
    critical_ = helpfile::CriticalErrorNumber(r.di & 0xFF);
    r.setAl(kIgnore);
  });
  pc::Regs set = Function(0x25);
  set.setAl(kCriticalError);
  set.ds = area_.criticalHandler.seg;
  set.dx = area_.criticalHandler.off;
  machine_.interrupt(kDos, set);
  installed_ = true;
}

void DosServices::restoreCriticalHandler() {
  if (!installed_) return;
  pc::Regs set = Function(0x25);
  set.setAl(kCriticalError);
  set.ds = previousHandler_.seg;
  set.dx = previousHandler_.off;
  machine_.interrupt(kDos, set);
  uint32_t at = area_.criticalHandler.linear();
  machine_.removeCodeIn(at, at + 1);
  installed_ = false;
}

// One DOS call: its error number, the critical error's when one was ignored.
int16_t DosServices::call(pc::Regs& r) {
  critical_ = 0;
  machine_.interrupt(kDos, r);
  return critical_ != 0 ? critical_ : r.carry ? helpfile::FileErrorNumber(r.ax) : 0;
}

int16_t DosServices::byName(uint8_t function, uint8_t al, std::string_view name, int16_t& error) {
  if (name.empty() || name.size() > kMaxFileName) {
    error = helpfile::FileErrorNumber(helpfile::kBadFileName);
    return kNoHandle;
  }
  std::vector<uint8_t> asciiz(name.begin(), name.end());
  asciiz.push_back(0);
  machine_.memory().write(area_.transfer.seg, area_.transfer.off, asciiz);
  pc::Regs r = Function(function);
  r.setAl(al);
  r.cx = 0;  // attributes of a created file: none
  r.ds = area_.transfer.seg;
  r.dx = area_.transfer.off;
  error = call(r);
  return error == 0 ? static_cast<int16_t>(r.ax) : kNoHandle;
}

int16_t DosServices::openForReading(std::string_view name, int16_t& error) {
  return byName(0x3D, kReadAccess, name, error);
}

int16_t DosServices::create(std::string_view name, int16_t& error) { return byName(0x3C, 0, name, error); }

int16_t DosServices::seekTo(int16_t handle, uint8_t method, uint32_t offset, uint32_t& position) {
  pc::Regs r = Function(0x42);
  r.setAl(method);
  r.bx = static_cast<uint16_t>(handle);
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  int16_t error = call(r);
  if (error == 0) position = uint32_t{r.dx} << 16 | r.ax;
  return error;
}

uint32_t DosServices::length(int16_t handle, int16_t& error) {
  uint32_t end = 0;
  error = seekTo(handle, 2, 0, end);
  return error == 0 ? end : 0;
}

void DosServices::seek(int16_t handle, uint32_t position, int16_t& error) {
  uint32_t reached = 0;
  error = seekTo(handle, 0, position, reached);
}

uint16_t DosServices::read(int16_t handle, std::span<uint8_t> into, int16_t& error) {
  size_t done = 0;
  error = 0;
  while (done < into.size()) {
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
    if (got < piece) break;
  }
  return static_cast<uint16_t>(done);
}

bool DosServices::write(int16_t handle, std::span<const uint8_t> bytes) {
  if (handle == kNoHandle) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    uint16_t piece = static_cast<uint16_t>(std::min<size_t>(bytes.size() - done, area_.transferSize));
    machine_.memory().write(area_.transfer.seg, area_.transfer.off, bytes.subspan(done, piece));
    pc::Regs r = Function(0x40);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = piece;
    r.ds = area_.transfer.seg;
    r.dx = area_.transfer.off;
    if (call(r) != 0 || r.ax != piece) return false;
    done += piece;
  }
  return true;
}

void DosServices::close(int16_t handle) {
  if (handle == kNoHandle) return;
  pc::Regs r = Function(0x3E);
  r.bx = static_cast<uint16_t>(handle);
  call(r);
}

}  // namespace manual
