/*
 * Each method loads the registers for one DOS function and hands them to Call, which returns AX as
 * the error code when carry is set and 0 otherwise. Call leaves DOS's results in r, from which
 * Create takes the handle and Write the count.
 */
#include "programs/capture/dos_file.hpp"

namespace capture {

namespace {
constexpr uint16_t kNormalFile = 0;
}

uint16_t DosFile::Call(pc::Regs& r) {
  machine_.interrupt(0x21, r);
  return r.carry ? r.ax : 0;
}

uint16_t DosFile::Create(pc::FarPtr name) {
  pc::Regs r;
  r.ax = 0x3C00;
  r.cx = kNormalFile;
  r.ds = name.seg;
  r.dx = name.off;
  uint16_t error = Call(r);
  if (error == 0) handle_ = r.ax;
  return error;
}

uint16_t DosFile::Write(pc::FarPtr buffer, uint16_t count, uint16_t& written) {
  pc::Regs r;
  r.ax = 0x4000;
  r.bx = handle_;
  r.cx = count;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  uint16_t error = Call(r);
  // DOS can write less than count without an error, so a caller must compare written with count
  // too.
  written = error == 0 ? r.ax : 0;
  return error;
}

uint16_t DosFile::Close() {
  pc::Regs r;
  r.ax = 0x3E00;
  r.bx = handle_;
  return Call(r);
}

uint16_t DosFile::Delete(pc::FarPtr name) {
  pc::Regs r;
  r.ax = 0x4100;
  r.ds = name.seg;
  r.dx = name.off;
  return Call(r);
}

uint16_t DosFile::Rename(pc::FarPtr from, pc::FarPtr to) {
  pc::Regs r;
  r.ax = 0x5600;
  r.ds = from.seg;
  r.dx = from.off;
  r.es = to.seg;
  r.di = to.off;
  return Call(r);
}

bool DosFile::Exists(pc::FarPtr name) {
  pc::Regs r;
  r.ax = 0x4300;
  r.ds = name.seg;
  r.dx = name.off;
  // Any error counts as absent, not just a missing file.
  return Call(r) == 0;
}

}  // namespace capture
