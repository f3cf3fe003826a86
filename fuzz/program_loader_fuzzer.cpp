// The loader of real DOS programs over any file: a .COM image, or an MZ
// header with any sizes, relocations, stack and entry. EXEC either refuses
// the file (invalid format, or not enough memory for it) or starts it; the
// program is stopped at its first instruction, so that what is fuzzed is
// the loading and not the code. Either way no file stays open, DOS never
// prompts, and every paragraph the program had is free again after it.
// Loaded as an overlay (EXEC 03h) into a block of its size, the file leaves
// the memory chain as it was.
// Input: one byte (bit 0: load as an overlay), then the file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/executable.hpp"

namespace {

constexpr uint8_t kStopped = 0x5A;  // the exit code of a program stopped at its start

// Where the parent keeps EXEC's arguments, in its data block.
constexpr uint16_t kPath = 0x00, kBlock = 0x80, kTail = 0x100, kFcb = 0x110;

pc::Regs Dos(pc::Machine& m, pc::Regs r) {
  m.interrupt(0x21, r);
  return r;
}

uint16_t LargestFreeBlock(pc::Machine& m) {
  pc::Regs r;
  r.ax = 0x4800;
  r.bx = 0xFFFF;
  return Dos(m, r).bx;
}

// Where the program's first instruction is, from its PSP.
// An EXE's entry is relative to its load module, right behind the PSP.
pc::FarPtr EntryOf(bool mz, pc::FarPtr entry, uint16_t psp) {
  if (!mz) return {0x0100, psp};
  auto load = static_cast<uint16_t>(psp + 0x10);
  return {entry.off, static_cast<uint16_t>(load + entry.seg)};
}

// A handler hooked into INT 21h ahead of DOS while the parent EXECs the
// file: when the loader has sized the new program's block (function 4Ah
// for a PSP not the parent's), the program is placed and about to start
// (a .COM program's image is checked there); code put at its entry then
// ends it there with kStopped. Where native code is at the entry already,
// or the entry is outside the program's block (code put there would change
// memory not the program's, such as the next memory control block), the
// program ends at once instead.
class StopAtEntry {
 public:
  StopAtEntry(pc::Machine& m, const pc::ProcessInfo& parent, const pc::Executable& exe, std::span<const uint8_t> file)
      : m_(m), at_{0x0000, parent.codeSeg}, dos_(m.vector(0x21)) {
    m.place(at_, "stop at entry", [this, mz = exe.mz, start = exe.entry, file, psp = parent.psp](pc::Regs& r) {
      bool sizing = r.ah() == 0x4A && r.es != psp && !armed_;
      uint16_t child = r.es;
      m_.jump(dos_, r);
      if (!sizing || r.carry) return;
      armed_ = true;
      if (!mz) checkComImage(child, file);
      pc::FarPtr entry = EntryOf(mz, start, child);
      if (m_.hasCodeAt(entry) || !inBlock(child, entry)) return stop();
      m_.place(entry, "program start", [this](pc::Regs&) { stop(); });
    });
    m.setVector(0x21, at_);
  }
  ~StopAtEntry() {
    m_.setVector(0x21, dos_);
    m_.removeCodeIn(at_.linear(), at_.linear() + 1);
  }
  StopAtEntry(const StopAtEntry&) = delete;
  StopAtEntry& operator=(const StopAtEntry&) = delete;

 private:
  void stop() {
    pc::Regs r;
    r.ax = 0x4C00 | kStopped;
    m_.jump(dos_, r);
  }
  // Whether the address is in the program's memory block (its size in the
  // memory control block before it), where code may be put.
  bool inBlock(uint16_t psp, pc::FarPtr at) const {
    uint32_t size = m_.memory().read16(static_cast<uint16_t>(psp - 1), 3);
    return at.linear() >= pc::Memory::linear(psp, 0) && at.linear() + 1 <= (uint32_t{psp} + size) * 16;
  }
  void checkComImage(uint16_t psp, std::span<const uint8_t> file) {
    std::vector<uint8_t> image(file.size());
    m_.memory().read(psp, 0x0100, image);
    txfuzz::Check(std::equal(image.begin(), image.end(), file.begin()), "a .COM program starts as its file");
  }

  pc::Machine& m_;
  pc::FarPtr at_;
  pc::FarPtr dos_;
  bool armed_ = false;
};

void PutExecArguments(pc::Memory& m, uint16_t seg, const char* path) {
  for (uint16_t i = 0; path[i]; ++i) m.write8(seg, static_cast<uint16_t>(kPath + i), static_cast<uint8_t>(path[i]));
  m.write8(seg, static_cast<uint16_t>(kPath + std::char_traits<char>::length(path)), 0);
  m.write8(seg, kTail, 0);
  m.write8(seg, kTail + 1, '\r');
  for (uint16_t i = 0; i < 0x20; ++i) m.write8(seg, static_cast<uint16_t>(kFcb + i), 0);
  m.write16(seg, kBlock, 0);
  m.writeFar(seg, kBlock + 2, {kTail, seg});
  m.writeFar(seg, kBlock + 6, {kFcb, seg});
  m.writeFar(seg, kBlock + 10, {kFcb, seg});
}

pc::Regs Exec(pc::Machine& m, uint16_t seg, uint8_t mode) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>(0x4B00 | mode);
  r.ds = r.es = seg;
  r.dx = kPath;
  r.bx = kBlock;
  return Dos(m, r);
}

void RunProgram(pc::Machine& m, const pc::ProcessInfo& p, std::span<const uint8_t> file) {
  std::optional<pc::Executable> exe = pc::ReadExecutable(file);
  uint16_t before = LargestFreeBlock(m);
  pc::Regs r;
  {
    pc::Executable none;
    StopAtEntry stopper(m, p, exe ? *exe : none, file);
    r = Exec(m, p.dataSeg, 0x00);
  }
  if (!exe) {
    txfuzz::Check(r.carry && r.ax == 0x0B, "a file that is no program is an invalid format");
  } else if (r.carry) {
    txfuzz::Check(r.ax == 0x08, "a program is refused only for want of memory");
  } else {
    pc::Regs code;
    code.ax = 0x4D00;
    txfuzz::Check(Dos(m, code).al() == kStopped, "a program EXEC starts reaches its first instruction");
  }
  txfuzz::Check(LargestFreeBlock(m) == before, "a program's memory is free again after it");
}

void LoadOverlay(pc::Machine& m, const pc::ProcessInfo& p, std::span<const uint8_t> file) {
  std::optional<pc::Executable> exe = pc::ReadExecutable(file);
  uint16_t paragraphs = exe ? exe->imageParagraphs() : 1;
  pc::Regs r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  r = Dos(m, r);
  if (r.carry) return;
  uint16_t segment = r.ax;
  m.memory().write16(p.dataSeg, kBlock, segment);
  m.memory().write16(p.dataSeg, kBlock + 2, segment);
  r = Exec(m, p.dataSeg, 0x03);
  txfuzz::Check(r.carry == !exe, "an overlay loads when the file is a program");
  if (exe && !exe->mz) {
    std::vector<uint8_t> image(file.size());
    m.memory().read(segment, 0, image);
    txfuzz::Check(std::equal(image.begin(), image.end(), file.begin()), "a .COM overlay is its file");
  }
  r = pc::Regs{};
  r.ax = 0x4900;
  r.es = segment;
  txfuzz::Check(!Dos(m, r).carry, "the memory chain holds after an overlay in its block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  bool overlay = in.byte() & 1;
  std::span<const uint8_t> file = in.rest();
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  txfuzz::FuzzPc pc(config);
  pc.writeFile("PROG.EXE", file);
  auto body = [overlay, file](pc::Machine& m, const pc::ProcessInfo& p) {
    PutExecArguments(m.memory(), p.dataSeg, "C:\\PROG.EXE");
    if (overlay) {
      LoadOverlay(m, p, file);
    } else {
      RunProgram(m, p, file);
    }
    return 0;
  };
  try {
    pc.run(std::make_shared<txfuzz::BodyProgram>("LOADER", body), "C:\\LOADER.EXE", "", "");
  } catch (const pc::MachineFault&) {
    // The timer may interrupt a program before its first instruction: with
    // its stack over the vectors it then runs into what that left, and the
    // machine stops, as for any program that breaks it.
    return 0;
  }
  pc::Dos& dos = pc.machine().dos();
  txfuzz::Check(dos.criticalPrompts() == 0, "DOS never prompts");
  txfuzz::Check(dos.openFiles() == 0, "no file open after EXEC");
  return 0;
}
