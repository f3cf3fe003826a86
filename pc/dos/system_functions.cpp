#include "pc/dos/system_functions.hpp"

#include "pc/dos/error_codes.hpp"
#include "pc/dos/fcb_name.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

// DL as functions 36h and 47h take it: 0 the default drive, 1 A:, 2 B: ...
bool driveOfNumber(Kernel& k, uint8_t number, char& letter) {
  letter = number == 0 ? k.files.defaultDrive() : static_cast<char>('A' + number - 1);
  return number <= 26 && k.files.hasDrive(letter);
}

}  // namespace

void resetDisk(Kernel&, Regs&) {}  // every write already reached the host file

void parseFileName(Kernel& k, Regs& r) {
  FarPtr text{r.si, r.ds};
  r.setAl(parseFcbName(k.machine.memory(), k.files, text, FarPtr{r.di, r.es}, r.al()));
  r.si = text.off;
}

// Drives over host folders have no clusters: DOS reports a drive of 32 KiB
// clusters, most of it free, in the figures that fit its 16-bit fields.
void freeSpace(Kernel& k, Regs& r) {
  char letter = 0;
  if (!driveOfNumber(k, r.dl(), letter)) {
    r.ax = 0xFFFF;
    return;
  }
  r.ax = 64;      // sectors per cluster
  r.cx = 512;     // bytes per sector
  r.dx = 0xFFFE;  // clusters on the drive: 2 GiB
  r.bx = 0x8000;  // free clusters: 1 GiB
}

void switchCharacter(Kernel& k, Regs& r) {
  switch (r.al()) {
    case 0x00: r.setAl(0); r.setDl(k.switchCharacter); break;
    case 0x01: k.switchCharacter = r.dl(); r.setAl(0); break;
    default: r.setAl(0xFF); break;
  }
}

// The drive's current folder from its root, without the leading backslash
// ("" at the root), at DS:SI.
void currentFolder(Kernel& k, Regs& r) {
  char letter = 0;
  if (!driveOfNumber(k, r.dl(), letter)) {
    r.ax = kInvalidDrive;
    r.carry = true;
    return;
  }
  std::string folder = k.files.currentFolder(letter);
  for (size_t i = 0; i < folder.size(); ++i) {
    k.machine.memory().write8(r.ds, static_cast<uint16_t>(r.si + i), static_cast<uint8_t>(folder[i]));
  }
  k.machine.memory().write8(r.ds, static_cast<uint16_t>(r.si + folder.size()), 0);
  r.ax = 0x0100;
  r.carry = false;
}

// AL the last program's exit code, AH how it ended (0 normally, 3 resident).
void returnCode(Kernel& k, Regs& r) { r.ax = k.processes.lastReturnCode(); }

}  // namespace pc
