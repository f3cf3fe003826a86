#include "pc/dos/exec.hpp"

#include <vector>

#include "pc/dos/dosdata.hpp"
#include "pc/dos/environment.hpp"
#include "pc/dos/error_codes.hpp"
#include "pc/dos/in_dos.hpp"
#include "pc/dos/kernel.hpp"
#include "pc/dos/process.hpp"

namespace pc {

namespace {

constexpr uint16_t kBufferParagraphs = 0x100;
constexpr uint16_t kMaxPath = 128;

void fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.carry = true;
}

std::string asciz(const Memory& m, uint16_t seg, uint16_t off) {
  std::string text;
  for (uint16_t i = 0; i < kMaxPath; ++i) {
    uint8_t c = m.read8(seg, static_cast<uint16_t>(off + i));
    if (c == 0) break;
    text.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  return text;
}

// The whole file's bytes through DOS's own file functions, by way of a block
// of memory the read goes to: this system's programs carry their identity
// anywhere in files far larger than conventional memory. Returns 0 or the
// DOS error code.
uint16_t readProgramFile(Kernel& k, const Regs& caller, std::vector<uint8_t>& bytes) {
  uint16_t psp = k.processes.current();
  Regs r = caller;
  r.ax = 0x3D00;
  k.files.open(r, psp);
  if (r.carry) return r.ax;
  uint16_t handle = r.ax;
  uint16_t buffer = 0, largest = 0;
  uint16_t error = k.arena.allocate(kBufferParagraphs, dosdata::kDosOwner, buffer, largest);
  while (!error) {
    r = Regs{};
    r.bx = handle;
    r.cx = kBufferParagraphs * 16;
    r.ds = buffer;
    k.files.read(r, psp);
    if (r.carry) error = r.ax;
    if (error || r.ax == 0) break;
    std::vector<uint8_t> chunk(r.ax);
    k.machine.memory().read(buffer, 0, chunk);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  if (buffer) k.arena.release(buffer);
  r = Regs{};
  r.bx = handle;
  k.files.close(r, psp);
  return error;
}

// The command tail the parameter block points to: its length, then the text.
std::string commandTail(const Memory& m, FarPtr at) {
  uint8_t length = m.read8(at.seg, at.off);
  std::string tail;
  for (uint8_t i = 0; i < length && i < 126; ++i) tail.push_back(static_cast<char>(m.read8(at.seg, static_cast<uint16_t>(at.off + 1 + i))));
  return tail;
}

// The program's full DOS path: a relative name is in its drive's current folder.
std::string withDrive(Kernel& k, const std::string& path) {
  char drive = k.files.defaultDrive();
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = path[0];
    rest = path.substr(2);
  }
  std::string prefix = std::string(1, drive) + ":";
  if (!rest.empty() && rest.front() == '\\') return prefix + rest;
  std::string folder = k.files.currentFolder(drive);
  return prefix + "\\" + (folder.empty() ? "" : folder + "\\") + rest;
}

// One of this system's programs by its identity, else a real program; a
// file that is neither gives the error code: 0Bh, or 01h when this DOS has
// no loader for real programs.
std::shared_ptr<Program> programIn(Kernel& k, const std::string& path, std::span<const uint8_t> bytes,
                                   uint16_t& error) {
  error = kInvalidFormat;
  if (k.nativePrograms) {
    NativeProgram native = k.nativePrograms(bytes);
    if (native.identified) return native.program;
  }
  if (!k.loader.program) {
    error = kInvalidFunction;
    return nullptr;
  }
  return k.loader.program(path, bytes);
}

// While the child runs, its caller's EXEC is not a DOS call in progress: the
// InDOS byte is as it was before the call, so that a resident program pops up
// over the child as over any program.
class ChildOutsideDos {
 public:
  explicit ChildOutsideDos(Memory& m) : m_(m) { StepInDos(m_, -1); }
  ~ChildOutsideDos() { StepInDos(m_, 1); }
  ChildOutsideDos(const ChildOutsideDos&) = delete;
  ChildOutsideDos& operator=(const ChildOutsideDos&) = delete;

 private:
  Memory& m_;
};

int runChild(Kernel& k, std::shared_ptr<Program> program, const std::string& path, const std::string& tail,
             const std::optional<std::string>& environment, const PspFcbs& fcbs) {
  ChildOutsideDos outside(k.machine.memory());
  return k.processes.run(std::move(program), path, tail, environment, fcbs);
}

// The 16 bytes of each FCB the parameter block points to (at +6 and +10).
PspFcbs fcbsOf(const Memory& m, uint16_t seg, uint16_t block) {
  PspFcbs fcbs{};
  for (size_t which = 0; which < 2; ++which) {
    FarPtr fcb = m.readFar(seg, static_cast<uint16_t>(block + 6 + 4 * which));
    for (size_t i = 0; i < kPspFcbSize; ++i) {
      fcbs[which * kPspFcbSize + i] = m.read8(fcb.seg, static_cast<uint16_t>(fcb.off + i));
    }
  }
  return fcbs;
}

}  // namespace

void execute(Kernel& k, Regs& r) {
  uint8_t mode = r.al();
  // Without a loader DOS runs no program files: EXEC is an unknown function.
  bool loads = mode == 0x00 ? k.loader.program || k.nativePrograms : mode == 0x03 && k.loader.program;
  if (!loads) return fail(r, kInvalidFunction);
  Memory& m = k.machine.memory();
  std::string path = withDrive(k, asciz(m, r.ds, r.dx));
  std::vector<uint8_t> bytes;
  if (uint16_t error = readProgramFile(k, r, bytes)) return fail(r, error);
  if (mode == 0x03) {
    uint16_t segment = m.read16(r.es, r.bx), relocation = m.read16(r.es, static_cast<uint16_t>(r.bx + 2));
    if (!k.loader.overlay || !k.loader.overlay(bytes, segment, relocation)) return fail(r, kInvalidFormat);
    r.carry = false;
    return;
  }
  uint16_t refused = 0;
  std::shared_ptr<Program> program = programIn(k, path, bytes, refused);
  if (!program) return fail(r, refused);
  std::string tail = commandTail(m, m.readFar(r.es, static_cast<uint16_t>(r.bx + 2)));
  // The parameter block's first word: the environment's segment, 0 for a copy of the caller's.
  std::optional<std::string> environment;
  if (uint16_t segment = m.read16(r.es, r.bx)) {
    environment = environmentStrings(m, segment);
    if (!environment) return fail(r, kBadEnvironment);
  }
  PspFcbs fcbs = fcbsOf(m, r.es, r.bx);
  Regs kept = r;
  int code = runChild(k, std::move(program), path, tail, environment, fcbs);
  r = kept;
  if (code < 0) return fail(r, kInsufficientMemory);
  r.carry = false;
}

}  // namespace pc
