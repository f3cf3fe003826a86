#include "pc/cpu/real_program.hpp"

#include <algorithm>

namespace pc {

namespace {

constexpr uint16_t kPspParagraphs = 0x10;
constexpr uint16_t kComParagraphs = 0x1000 - kPspParagraphs;  // with the PSP, one 64 KiB segment
constexpr uint16_t kTopOfMemory = 0x02;
constexpr uint16_t kComStart = 0x100;
constexpr uint16_t kComStack = 0xFFFE;

// Grows the program's block toward the paragraphs wanted, as far as memory
// allows, and records its end in the PSP. Returns the block's size.
uint16_t growBlock(Machine& machine, uint16_t psp, uint16_t wanted) {
  // A request that is too large fails with the largest possible size in BX, and the second call
  // asks for exactly that. Asking for 0xFFFF therefore means "all there is".
  Regs r;
  r.ax = 0x4A00;
  r.es = psp;
  r.bx = wanted;
  machine.interrupt(0x21, r);
  if (r.carry) {
    uint16_t largest = r.bx;
    r = Regs{};
    r.ax = 0x4A00;
    r.es = psp;
    r.bx = largest;
    machine.interrupt(0x21, r);
    wanted = largest;
  }
  machine.memory().write16(psp, kTopOfMemory, static_cast<uint16_t>(psp + wanted));
  return wanted;
}

// "C:\\TOOLS\\HELLO.COM" gives "HELLO".
std::string programName(const std::string& dosPath) {
  // The colon counts as a separator too, so "C:HELLO.COM" also gives "HELLO".
  size_t start = dosPath.find_last_of("\\:");
  std::string name = start == std::string::npos ? dosPath : dosPath.substr(start + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

uint16_t RealProgram::codeParagraphs() const {
  if (!exe_.mz) return kComParagraphs;
  // Added in 32 bits because image and minimum extra can together pass 0xFFFF; the cap of 0xFFEF
  // leaves room for the PSP.
  uint32_t needed = uint32_t{exe_.imageParagraphs()} + exe_.minExtra;
  return static_cast<uint16_t>(std::min<uint32_t>(needed, 0xFFFF - kPspParagraphs));
}

CpuStart RealProgram::placeCom(Machine& machine, const ProcessInfo& process) {
  Memory& m = machine.memory();
  // The largest image accepted, 0xFEFE bytes, ends at offset 0xFFFE, just below the zero word
  // written there as the initial stack top.
  m.write(process.psp, kComStart, exe_.image);
  growBlock(machine, process.psp, 0xFFFF);
  m.write16(process.psp, kComStack, 0);  // a RET at the end returns to the INT 20h at PSP:0000
  CpuStart s;
  s.cs = s.ds = s.es = s.ss = process.psp;
  s.ip = kComStart;
  s.sp = kComStack;
  s.cx = 0x00FF;
  s.dx = process.psp;
  s.si = kComStart;
  s.di = kComStack;
  return s;
}

CpuStart RealProgram::placeExe(Machine& machine, const ProcessInfo& process) {
  Memory& m = machine.memory();
  uint16_t load = process.codeSeg;
  m.write(load, 0, exe_.image);
  for (const FarPtr& fixup : exe_.fixups) {
    auto seg = static_cast<uint16_t>(load + fixup.seg);
    m.write16(seg, fixup.off, static_cast<uint16_t>(m.read16(seg, fixup.off) + load));
  }
  // A maximum below the minimum (a program linked to take only what it
  // needs) gives the minimum: the block never shrinks below what was loaded.
  uint32_t wanted = uint32_t{kPspParagraphs} + exe_.imageParagraphs() + std::max(exe_.maxExtra, exe_.minExtra);
  growBlock(machine, process.psp, static_cast<uint16_t>(std::min<uint32_t>(wanted, 0xFFFF)));
  CpuStart s;
  s.cs = static_cast<uint16_t>(load + exe_.entry.seg);
  s.ip = exe_.entry.off;
  s.ss = static_cast<uint16_t>(load + exe_.stack.seg);
  s.sp = exe_.stack.off;
  s.ds = s.es = process.psp;
  return s;
}

int RealProgram::main(Machine& machine, const ProcessInfo& process) {
  CpuStart start = exe_.mz ? placeExe(machine, process) : placeCom(machine, process);
  uint32_t begin = Memory::linear(process.psp, 0);
  machine.memoryWritten(begin, begin + 0x10000 + static_cast<uint32_t>(exe_.image.size()));
  cpu_.run(start);
  return 0;  // not reached: a program ends by a DOS termination
}

std::shared_ptr<Program> MakeRealProgram(Machine& machine, const std::string& dosPath,
                                         std::span<const uint8_t> file) {
  Cpu* cpu = Cpu::of(machine);
  if (!cpu) return nullptr;
  std::optional<Executable> exe = ReadExecutable(file);
  if (!exe) return nullptr;
  return std::make_shared<RealProgram>(*cpu, programName(dosPath), std::move(*exe));
}

namespace {

// An overlay is the file's image at the segment, its fixups relocated by
// the factor given; it gets no PSP and does not run.
bool placeOverlay(Machine& machine, std::span<const uint8_t> file, uint16_t segment, uint16_t relocation) {
  Cpu* cpu = Cpu::of(machine);
  std::optional<Executable> exe = ReadExecutable(file);
  if (!cpu || !exe) return false;
  Memory& m = machine.memory();
  m.write(segment, 0, exe->image);
  for (const FarPtr& fixup : exe->fixups) {
    auto seg = static_cast<uint16_t>(segment + fixup.seg);
    m.write16(seg, fixup.off, static_cast<uint16_t>(m.read16(seg, fixup.off) + relocation));
  }
  uint32_t begin = Memory::linear(segment, 0);
  machine.memoryWritten(begin, begin + static_cast<uint32_t>(exe->image.size()));
  return true;
}

}  // namespace

// Both callbacks hold the machine by reference, so it must outlive the loader.
ProgramLoader RealProgramLoader(Machine& machine) {
  ProgramLoader loader;
  loader.program = [&machine](const std::string& dosPath, std::span<const uint8_t> file) {
    return MakeRealProgram(machine, dosPath, file);
  };
  loader.overlay = [&machine](std::span<const uint8_t> file, uint16_t segment, uint16_t relocation) {
    return placeOverlay(machine, file, segment, relocation);
  };
  return loader;
}

}  // namespace pc
