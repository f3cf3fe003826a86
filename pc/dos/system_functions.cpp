#include "pc/dos/system_functions.hpp"

#include <cstring>

#include "pc/dos/error_codes.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

// Whether the letter is a mounted drive: DOS takes only such a letter as the default.
bool driveExists(Kernel& k, char letter) {
  char current = k.files.defaultDrive();
  k.files.setDefaultDrive(letter);
  bool exists = k.files.defaultDrive() == letter;
  k.files.setDefaultDrive(current);
  return exists;
}

// DL as functions 36h and 47h take it: 0 the default drive, 1 A:, 2 B: ...
bool driveOfNumber(Kernel& k, uint8_t number, char& letter) {
  letter = number == 0 ? k.files.defaultDrive() : static_cast<char>('A' + number - 1);
  return number <= 26 && driveExists(k, letter);
}

// ---- function 29h ----

bool isSeparator(uint8_t c) { return c != 0 && std::strchr(":.;,=+", c) != nullptr; }
bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool endsName(uint8_t c) { return c <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr; }
uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

class NameParser {
 public:
  NameParser(Memory& m, Regs& r) : m_(m), r_(r) {}

  uint8_t peek(int ahead = 0) const { return m_.read8(r_.ds, static_cast<uint16_t>(r_.si + ahead)); }
  void take() { ++r_.si; }

  // Up to `width` characters of a name field into the FCB at `at`; '*' fills
  // the rest with '?'. Returns whether any character was given.
  bool field(uint16_t at, int width, bool& wildcards) {
    bool given = false;
    int i = 0;
    for (; !endsName(peek()); take()) {
      uint8_t c = upper(peek());
      given = true;
      if (c == '*') {
        for (; i < width; ++i) m_.write8(r_.es, static_cast<uint16_t>(at + i), '?');
        continue;
      }
      if (i < width) m_.write8(r_.es, static_cast<uint16_t>(at + i++), c);
    }
    if (given) {
      for (; i < width; ++i) m_.write8(r_.es, static_cast<uint16_t>(at + i), ' ');
      for (int j = 0; j < width; ++j) wildcards |= m_.read8(r_.es, static_cast<uint16_t>(at + j)) == '?';
    }
    return given;
  }

  void blank(uint16_t at, int width) {
    for (int i = 0; i < width; ++i) m_.write8(r_.es, static_cast<uint16_t>(at + i), ' ');
  }

 private:
  Memory& m_;
  Regs& r_;
};

}  // namespace

void resetDisk(Kernel&, Regs&) {}  // every write already reached the host file

// AL bit 0: skip a leading separator; bits 1-3: keep the FCB's drive, name or
// extension when the string gives none. AL returns 0, 1 (wildcards) or FFh
// (invalid drive); DS:SI ends past what was parsed.
void parseFileName(Kernel& k, Regs& r) {
  uint8_t flags = r.al();
  NameParser p(k.machine.memory(), r);
  Memory& m = k.machine.memory();
  while (isBlank(p.peek())) p.take();
  if ((flags & 0x01) && isSeparator(p.peek())) {
    p.take();
    while (isBlank(p.peek())) p.take();
  }
  uint8_t result = 0;
  if (p.peek(1) == ':' && upper(p.peek()) >= 'A' && upper(p.peek()) <= 'Z') {
    auto letter = static_cast<char>(upper(p.peek()));
    if (!driveExists(k, letter)) result = 0xFF;
    m.write8(r.es, r.di, static_cast<uint8_t>(letter - 'A' + 1));
    p.take();
    p.take();
  } else if (!(flags & 0x02)) {
    m.write8(r.es, r.di, 0);
  }
  bool wildcards = false;
  if (!p.field(static_cast<uint16_t>(r.di + 1), 8, wildcards) && !(flags & 0x04)) p.blank(static_cast<uint16_t>(r.di + 1), 8);
  bool extension = false;
  if (p.peek() == '.') {
    p.take();
    extension = p.field(static_cast<uint16_t>(r.di + 9), 3, wildcards);
  }
  if (!extension && !(flags & 0x08)) p.blank(static_cast<uint16_t>(r.di + 9), 3);
  if (result == 0 && wildcards) result = 1;
  r.setAl(result);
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
