/*
 * Sets up a DOS machine for each test and calls the file functions directly, with no guest program
 * running. Each helper writes names or data into guest memory, fills the registers as a program
 * would for that function, calls the file system for the one PSP, and hands the registers back so
 * that a test can check carry and AX. Host-side helpers prepare and inspect the same folder behind
 * the file system's back. The constructor must mount C: and prepare the handle table before any
 * helper runs. Critical errors reach a handler placed in the machine, which shares its answer and
 * its record with the test through fields.
 */
#pragma once
// A file system over a temporary host folder mounted as drive C:, with one
// program's handle table, a console of keys and a screen string, and an
// INT 24h handler that records what DOS tells it and answers as told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/filesystem.hpp"

namespace dosfiles {

namespace fs = std::filesystem;

// The PSP, the data buffer and the names each have a segment of their own, 64 KB apart (0x20000,
// 0x30000 and 0x40000 linear), so a 16-bit offset in one cannot reach the next.
constexpr uint16_t kPsp = 0x2000;
constexpr uint16_t kBufferSeg = 0x3000;
constexpr uint16_t kNameSeg = 0x4000;
constexpr pc::FarPtr kCriticalHandler{0x0000, 0x5000};

// The answers an INT 24h handler gives in AL.
constexpr uint8_t kIgnore = 0;
constexpr uint8_t kRetry = 1;
constexpr uint8_t kAbort = 2;
constexpr uint8_t kFail = 3;

// One entry to the critical error handler, taken before the handler answers: AH, AL and DI as DOS
// passed them.
struct CriticalCall {
  uint8_t ah, al;
  uint16_t di;
  uint16_t extendedError;  // what function 59h told the handler
};

// Output to a printer port: refuses while not ready.
class RecordingPrinter : public pc::PrinterPort {
 public:
  bool write(std::span<const uint8_t> bytes) override {
    // A refusal takes nothing: either all the bytes are added or none, so a retry after `ready` is
    // set prints them once.
    if (!ready) return false;
    printed.append(bytes.begin(), bytes.end());
    return true;
  }
  // `printed` is not emptied here, so each entry also holds the text of the jobs before it: "a"
  // and then "b" gives "a" and "ab".
  void endOfJob() override { jobs.push_back(printed); }
  bool ready = true;
  std::string printed;
  std::vector<std::string> jobs;  // what had been printed at each job end
};

class DosFiles : public ::testing::Test {
 protected:
  DosFiles() {
    static int serial = 0;
    // The process id keeps test processes that run side by side apart, and the serial number keeps
    // the fixtures within one process apart.
    root = fs::temp_directory_path() /
           ("tx-dosfiles-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(root);
    files.mount('C', root);
    files.prepareHandles(kPsp, kPsp);
    machine.place(kCriticalHandler, "test critical error handler", [this](pc::Regs& r) {
      pc::Regs e;
      // Function 59h is asked from inside the handler, since a handler may do that before it
      // decides on its answer.
      files.extendedError(e);
      criticalCalls.push_back({r.ah(), r.al(), r.di, e.ax});
      // Runs after the call is recorded and before `answer` is read, so the hook can repair the
      // cause or change the answer for this very call.
      if (duringCritical) duringCritical();
      r.setAl(answer);
    });
    machine.setVector(0x24, kCriticalHandler);
  }
  ~DosFiles() override {
    // The error code overload does not throw for a file system error, which would end the whole
    // test program if it left a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void hostWrite(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    // The stream is a temporary, so the bytes are flushed and the file closed by the end of this
    // statement. An existing file is replaced.
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }
  std::string hostRead(const fs::path& relative) const {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(root / relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  void makeReadOnly(const fs::path& relative) {
    fs::permissions(root / relative, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  // Stores the name as DOS expects it, ended by a zero byte.
  void putName(uint16_t off, const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
      machine.memory().write8(kNameSeg, static_cast<uint16_t>(off + i), static_cast<uint8_t>(name[i]));
    }
    machine.memory().write8(kNameSeg, static_cast<uint16_t>(off + name.size()), 0);
  }
  // The name goes to offset 0 of kNameSeg and only DS is set here, so DX stays as a new Regs has
  // it. Each call overwrites the name of the one before.
  pc::Regs named(const std::string& name, uint16_t ax) {
    putName(0, name);
    pc::Regs r;
    r.ax = ax;
    r.ds = kNameSeg;
    return r;
  }

  pc::Regs open(const std::string& name, uint8_t mode) {
    pc::Regs r = named(name, static_cast<uint16_t>(0x3D00 | mode));
    files.open(r, kPsp);
    return r;
  }
  pc::Regs create(const std::string& name, uint16_t attributes = 0) {
    pc::Regs r = named(name, 0x3C00);
    r.cx = attributes;
    files.create(r, kPsp);
    return r;
  }
  // 6Ch with the name at DS:SI.
  pc::Regs extendedOpen(const std::string& name, uint8_t access, uint8_t action, uint16_t attributes = 0) {
    pc::Regs r = named(name, 0x6C00);
    r.si = 0;
    r.setBl(access);
    r.setDl(action);
    r.cx = attributes;
    files.extendedOpen(r, kPsp);
    return r;
  }
  pc::Regs createNew(const std::string& name, uint16_t attributes = 0) {
    pc::Regs r = named(name, 0x5B00);
    r.cx = attributes;
    files.createNew(r, kPsp);
    return r;
  }
  pc::Regs createTemporary(const std::string& folder, uint16_t attributes = 0) {
    pc::Regs r = named(folder, 0x5A00);
    r.cx = attributes;
    files.createTemporary(r, kPsp);
    return r;
  }
  pc::Regs remove(const std::string& name) {
    pc::Regs r = named(name, 0x4100);
    files.remove(r, kPsp);
    return r;
  }
  pc::Regs attributes(const std::string& name, uint8_t sub, uint16_t cx = 0) {
    pc::Regs r = named(name, static_cast<uint16_t>(0x4300 | sub));
    r.cx = cx;
    files.attributes(r, kPsp);
    return r;
  }
  pc::Regs rename(const std::string& from, const std::string& to) {
    // The new name lies at ES:DI, 0x100 bytes above the old one, so the old name and its zero must
    // fit in 256 bytes.
    putName(0x100, to);
    pc::Regs r = named(from, 0x5600);
    r.es = kNameSeg;
    r.di = 0x100;
    files.rename(r, kPsp);
    return r;
  }
  pc::Regs write(uint16_t handle, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      machine.memory().write8(kBufferSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(bytes[i]));
    }
    pc::Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    // CX holds 16 bits, so at most 65535 bytes can be written in one call.
    r.cx = static_cast<uint16_t>(bytes.size());
    r.ds = kBufferSeg;
    files.write(r, kPsp);
    return r;
  }
  // Reads into the buffer; what arrived is in `got`.
  pc::Regs read(uint16_t handle, uint16_t count) {
    pc::Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.ds = kBufferSeg;
    machine.memory().fill(kBufferSeg, 0, size_t{count} + 16, 0xEE);  // marks what a read leaves alone
    files.read(r, kPsp);
    got.clear();
    // Only the AX bytes reported as read are taken, so a short read gives a short string and a
    // failed one leaves `got` empty.
    for (uint16_t i = 0; !r.carry && i < r.ax; ++i) got += static_cast<char>(machine.memory().read8(kBufferSeg, i));
    return r;
  }
  pc::Regs seek(uint16_t handle, uint8_t method, int32_t offset) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>(0x4200 | method);
    r.bx = handle;
    // The signed offset is split into CX (high) and DX (low): -1 becomes FFFFh and FFFFh.
    r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
    r.dx = static_cast<uint16_t>(offset);
    files.seek(r, kPsp);
    return r;
  }
  pc::Regs close(uint16_t handle) {
    pc::Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    files.close(r, kPsp);
    return r;
  }
  pc::Regs extended() {
    pc::Regs r;
    r.ax = 0x5900;
    files.extendedError(r);
    return r;
  }
  // The handle table starts at offset 18h of the PSP, one byte per handle, and FFh marks a free
  // one.
  uint8_t handleByte(uint16_t handle) const { return machine.memory().read8(kPsp, static_cast<uint16_t>(0x18 + handle)); }

  // `machine` must stay declared before `files`, which is constructed with it; members are built
  // in the order of declaration.
  pc::Machine machine;
  fs::path root;
  std::deque<uint8_t> keys;
  std::string screen;
  pc::FileSystem files{machine, pc::ConsoleDevice{[this] {
                                                    // A test must queue its keys before anything reads
                                                    // the console, as front() needs a deque that is not
                                                    // empty.
                                                    uint8_t k = keys.front();
                                                    keys.pop_front();
                                                    return k;
                                                  },
                                                  [this](uint8_t c) { screen += static_cast<char>(c); }}};
  std::string got;
  // Fail is the answer unless a test sets another, so an unexpected critical error ends the call
  // instead of retrying it.
  uint8_t answer = kFail;
  std::function<void()> duringCritical;
  std::vector<CriticalCall> criticalCalls;
};

}  // namespace dosfiles
