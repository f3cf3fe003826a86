/*
 * Packs the arguments of a file operation into registers, raises INT 21h and unpacks the answer
 * from the same register set. The two helpers fill AH, AL and, where a far pointer is needed,
 * DS:DX; the method adds the rest, and call tells failure from success. Names must already lie in
 * the machine's memory, where putName can place them. No open handle is remembered here, so the
 * caller keeps its own.
 */
#include "screen/dos_file_calls.hpp"

#include <algorithm>

namespace screen {

namespace {

pc::Regs Function(uint8_t ah, uint8_t al = 0) {
  pc::Regs r;
  r.setAh(ah);
  r.setAl(al);
  return r;
}

pc::Regs WithName(uint8_t ah, uint8_t al, pc::FarPtr name) {
  pc::Regs r = Function(ah, al);
  r.ds = name.seg;
  r.dx = name.off;
  return r;
}

}  // namespace

// AX is an error code only when carry is set; otherwise it may hold a result such as a handle,
// which the callers take from r.
uint16_t DosFileCalls::call(pc::Regs& r) {
  machine_.interrupt(0x21, r);
  return r.carry ? r.ax : 0;
}

uint16_t DosFileCalls::create(pc::FarPtr name, uint16_t attributes, uint16_t& handle) {
  pc::Regs r = WithName(0x3C, 0, name);
  r.cx = attributes;
  uint16_t error = call(r);
  if (error == 0) handle = r.ax;
  return error;
}

uint16_t DosFileCalls::createNew(pc::FarPtr name, uint16_t attributes, uint16_t& handle) {
  pc::Regs r = WithName(0x5B, 0, name);
  r.cx = attributes;
  uint16_t error = call(r);
  if (error == 0) handle = r.ax;
  return error;
}

uint16_t DosFileCalls::open(pc::FarPtr name, uint8_t access, uint16_t& handle) {
  pc::Regs r = WithName(0x3D, access, name);
  uint16_t error = call(r);
  if (error == 0) handle = r.ax;
  return error;
}

uint16_t DosFileCalls::close(uint16_t handle) {
  pc::Regs r = Function(0x3E);
  r.bx = handle;
  return call(r);
}

uint16_t DosFileCalls::read(uint16_t handle, pc::FarPtr into, uint16_t count, uint16_t& got) {
  pc::Regs r = WithName(0x3F, 0, into);
  r.bx = handle;
  r.cx = count;
  uint16_t error = call(r);
  // On failure AX holds the error code, which must not pass for a byte count.
  got = error == 0 ? std::min(r.ax, count) : 0;
  return error;
}

uint16_t DosFileCalls::write(uint16_t handle, pc::FarPtr from, uint16_t count, uint16_t& written) {
  pc::Regs r = WithName(0x40, 0, from);
  r.bx = handle;
  r.cx = count;
  uint16_t error = call(r);
  // Can be below count with no error, as when the disk is full.
  written = error == 0 ? r.ax : 0;
  return error;
}

uint16_t DosFileCalls::remove(pc::FarPtr name) {
  pc::Regs r = WithName(0x41, 0, name);
  return call(r);
}

uint16_t DosFileCalls::seek(uint16_t handle, uint8_t method, uint32_t offset, uint32_t& position) {
  pc::Regs r = Function(0x42, method);
  r.bx = handle;
  // CX takes the high word and DX the low: 12345h goes as 1 and 2345h.
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  uint16_t error = call(r);
  if (error == 0) position = uint32_t{r.dx} << 16 | r.ax;
  return error;
}

uint16_t DosFileCalls::attributes(pc::FarPtr name, uint16_t& attributes) {
  pc::Regs r = WithName(0x43, 0x00, name);
  uint16_t error = call(r);
  if (error == 0) attributes = r.cx;
  return error;
}

uint16_t DosFileCalls::deviceInformation(uint16_t handle, uint16_t& information) {
  pc::Regs r = Function(0x44, 0x00);
  r.bx = handle;
  uint16_t error = call(r);
  if (error == 0) information = r.dx;
  return error;
}

uint16_t DosFileCalls::rename(pc::FarPtr from, pc::FarPtr to) {
  pc::Regs r = WithName(0x56, 0, from);
  r.es = to.seg;
  r.di = to.off;
  return call(r);
}

void DosFileCalls::putName(pc::FarPtr at, std::string_view name, size_t room) {
  pc::Memory& m = machine_.memory();
  // Room 0 is tested first because room - 1 would wrap to a huge size. With room 8, a 12-character
  // name keeps 7 characters and its NUL lands 7 bytes in.
  size_t length = room == 0 ? 0 : std::min(name.size(), room - 1);
  for (size_t i = 0; i < length; ++i) {
    m.write8(at.seg, static_cast<uint16_t>(at.off + i), static_cast<uint8_t>(name[i]));
  }
  if (room != 0) m.write8(at.seg, static_cast<uint16_t>(at.off + length), 0);
}

}  // namespace screen
