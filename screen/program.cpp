/*
 * Gathers a program's start-up facts from DOS, the PSP and the environment block, and handles its
 * output and interrupt vectors. Output text passes from WriteStandardOutputLine to
 * WriteStandardOutput, which copies it into machine memory before DOS is called. UpperCommandTail
 * prepares the text that HasOption searches.
 */
#include "screen/program.hpp"

#include "pc/core/regs.hpp"

namespace screen {

namespace {

constexpr uint16_t kEnvironmentWord = 0x2C;  // in the PSP
constexpr uint16_t kTailLength = 0x80;       // in the PSP; the tail follows
constexpr uint32_t kSegmentBytes = 0x10000;

uint8_t dosMajorVersion(pc::Machine& machine) {
  pc::Regs r;
  r.ax = 0x3000;
  machine.interrupt(0x21, r);
  return r.al();
}

}  // namespace

// The environment is a series of NUL-terminated strings ended by an empty
// one; a count word and the program's path follow it.
std::string GetProgramPath(pc::Machine& machine, uint16_t psp) {
  if (dosMajorVersion(machine) < 3) return {};
  const pc::Memory& memory = machine.memory();
  uint16_t environment = memory.read16(psp, kEnvironmentWord);
  uint32_t offset = 0;
  // Each round skips one string and its NUL, until offset stands on the empty string. The 32-bit
  // offset can reach the 64K bound, where a 16-bit one would wrap to 0.
  while (offset < kSegmentBytes && memory.read8(environment, static_cast<uint16_t>(offset)) != 0) {
    while (offset < kSegmentBytes && memory.read8(environment, static_cast<uint16_t>(offset)) != 0) ++offset;
    ++offset;
  }
  std::string path;
  // Steps over the closing NUL and the count word: with A=1 as the only string, offset goes from 4
  // to 7.
  for (offset += 3; offset < kSegmentBytes; ++offset) {
    uint8_t c = memory.read8(environment, static_cast<uint16_t>(offset));
    if (c == 0) return path;
    path += static_cast<char>(c);
  }
  // No NUL came before the end of the segment, so the partial path is dropped.
  return {};
}

char CurrentDrive(pc::Machine& machine) {
  pc::Regs r;
  r.ax = 0x1900;
  machine.interrupt(0x21, r);
  return static_cast<char>('A' + r.al());
}

std::string UpperCommandTail(pc::Machine& machine, uint16_t psp) {
  const pc::Memory& memory = machine.memory();
  uint8_t length = memory.read8(psp, kTailLength);
  std::string tail;
  // The 256-byte PSP has room for 127 characters after the length byte at 80h.
  for (uint16_t i = 0; i < length && i < 127; ++i) {
    char c = static_cast<char>(memory.read8(psp, static_cast<uint16_t>(kTailLength + 1 + i)));
    tail += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  return tail;
}

// A plain substring search: /B is also found in /BW.
bool HasOption(std::string_view upperTail, std::string_view option) {
  return upperTail.find(option) != std::string_view::npos;
}

void WriteStandardOutputLine(pc::Machine& machine, pc::FarPtr buffer, uint16_t capacity, std::string_view text) {
  // Two bytes are kept for CR LF, so a capacity of 80 passes 78 characters.
  WriteStandardOutput(machine, buffer, std::string(text.substr(0, capacity < 2 ? 0 : capacity - 2u)) + "\r\n");
}

void WriteStandardOutput(pc::Machine& machine, pc::FarPtr buffer, std::string_view bytes) {
  constexpr uint16_t kStandardOutput = 1;
  machine.memory().write(buffer.seg, buffer.off, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  pc::Regs r;
  r.ax = 0x4000;
  r.bx = kStandardOutput;
  r.cx = static_cast<uint16_t>(bytes.size());
  r.ds = buffer.seg;
  r.dx = buffer.off;
  machine.interrupt(0x21, r);
}

pc::FarPtr GetVector(pc::Machine& machine, uint8_t vector) {
  pc::Regs r;
  r.setAh(0x35);
  r.setAl(vector);
  machine.interrupt(0x21, r);
  // Function 35h answers in ES:BX; the offset comes first in the braces.
  return {r.bx, r.es};
}

void SetVector(pc::Machine& machine, uint8_t vector, pc::FarPtr handler) {
  pc::Regs r;
  r.setAh(0x25);
  r.setAl(vector);
  r.ds = handler.seg;
  r.dx = handler.off;
  machine.interrupt(0x21, r);
}

}  // namespace screen
