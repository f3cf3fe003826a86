#include "pc/dos/process.hpp"

#include <algorithm>

#include "pc/dos/dosdata.hpp"
#include "pc/dos/environment.hpp"
#include "pc/dos/fcb_name.hpp"

namespace pc {

namespace {

constexpr uint16_t kPspParagraphs = 0x10;
constexpr uint16_t kMinimumResident = 6;  // a PSP's worth that a resident program always keeps
constexpr size_t kMaxTail = 126;          // 80h holds the length, 81h-FFh the text and its CR
constexpr char kMasterEnvironment[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0";

// PSP fields.
constexpr uint16_t kTopOfMemory = 0x02, kTerminateVector = 0x0A, kBreakVector = 0x0E, kCriticalVector = 0x12;
constexpr uint16_t kParent = 0x16, kEnvironment = 0x2C, kHandleCount = 0x32, kHandlePointer = 0x34;
constexpr uint16_t kHandleTable = 0x18, kDosCall = 0x50, kFirstFcb = 0x5C, kSecondFcb = 0x6C, kTail = 0x80;

}  // namespace

Processes::Processes(Machine& machine, Arena& arena, FileSystem& files)
    : machine_(machine), arena_(arena), files_(files), dta_{dosdata::kDefaultDta, kDosSegment} {}

int Processes::run(std::shared_ptr<Program> program, const std::string& dosPath, const std::string& tail,
                   const std::optional<std::string>& environment, const std::optional<PspFcbs>& fcbs) {
  forgetRemovedResidents();
  Caller caller{current_, dta_, machine_.stack()};
  ProcessInfo info;
  if (!program->canStartNow() || !load(*program, dosPath, tail, environment, fcbs, info))
    return -static_cast<int>(kInsufficientMemory);
  byPsp_[info.psp] = program;
  current_ = info.psp;
  dta_ = FarPtr{kTail, info.psp};
  machine_.stack() = CpuStack{info.dataSeg, static_cast<uint16_t>(program->dataParagraphs() * 16)};

  Termination end;
  {
    struct Running {
      int& count;
      ~Running() { --count; }
    } running{++running_};
    try {
      end.exitCode = static_cast<uint8_t>(program->main(machine_, info));
    } catch (const Termination& t) {
      end = t;
    }
  }
  if (end.stayResident) {
    keepResident(info.psp, end.keepParagraphs);
    resident_[info.psp] = program;
  } else {
    unload(info.psp);
  }
  current_ = caller.psp;
  dta_ = caller.dta;
  machine_.stack() = caller.stack;
  lastStayedResident_ = end.stayResident;
  lastReturnCode_ = static_cast<uint16_t>((end.stayResident ? 0x0300 : 0) | end.exitCode);
  return end.exitCode;
}

void Processes::terminate(uint8_t exitCode) {
  if (running_ == 0) throw MachineFault("a program ended while no program runs");
  throw Termination{exitCode, false, 0};
}

void Processes::stayResident(uint8_t exitCode, uint16_t keepParagraphs) {
  if (running_ == 0) throw MachineFault("a program stayed resident while no program runs");
  throw Termination{exitCode, true, keepParagraphs};
}

std::string Processes::currentProgramName() const {
  auto it = byPsp_.find(current_);
  return it == byPsp_.end() ? std::string() : it->second->name();
}

uint16_t Processes::allocationOwner() const { return current_ ? current_ : dosdata::kDosOwner; }

// The strings given, else the parent's, else the master environment's; under
// DOS 3 or later a count word of 1 and the program's path behind them.
std::string Processes::environment(const std::string& dosPath, const std::optional<std::string>& strings) const {
  uint16_t parentEnvironment = current_ ? machine_.memory().read16(current_, kEnvironment) : 0;
  std::optional<std::string> inherited = strings;
  if (!inherited && parentEnvironment) inherited = environmentStrings(machine_.memory(), parentEnvironment);
  std::string env = inherited.value_or(std::string(kMasterEnvironment, sizeof kMasterEnvironment));
  if (machine_.config().dosMajor >= 3) {
    env += std::string("\x01\x00", 2);
    env += dosPath;
    env.push_back('\0');
  }
  return env;
}

bool Processes::load(const Program& program, const std::string& dosPath, const std::string& tail,
                     const std::optional<std::string>& strings, const std::optional<PspFcbs>& fcbs,
                     ProcessInfo& info) {
  std::string env = environment(dosPath, strings);
  auto envParagraphs = static_cast<uint16_t>((env.size() + 15) / 16);
  uint32_t block = uint32_t{kPspParagraphs} + program.codeParagraphs() + program.dataParagraphs();
  if (block > 0xFFFF) return false;
  uint16_t envSeg = 0, psp = 0, largest = 0;
  if (arena_.allocate(envParagraphs, dosdata::kDosOwner, envSeg, largest)) return false;
  if (arena_.allocate(static_cast<uint16_t>(block), dosdata::kDosOwner, psp, largest)) {
    arena_.release(envSeg);
    return false;
  }
  for (uint16_t seg : {envSeg, psp}) {
    arena_.setOwner(seg, psp);
    if (machine_.config().dosMajor >= 4) arena_.setName(seg, program.name());
  }
  Memory& m = machine_.memory();
  m.fill(envSeg, 0, size_t{envParagraphs} * 16, 0);
  m.write(envSeg, 0, {reinterpret_cast<const uint8_t*>(env.data()), env.size()});

  info.psp = psp;
  info.codeSeg = static_cast<uint16_t>(psp + kPspParagraphs);
  info.dataSeg = static_cast<uint16_t>(info.codeSeg + program.codeParagraphs());
  info.envSeg = envSeg;
  info.tail = tail.substr(0, kMaxTail);
  buildPsp(info, static_cast<uint16_t>(block), current_ ? current_ : psp, fcbs);
  return true;
}

void Processes::buildPsp(const ProcessInfo& info, uint16_t blockParagraphs, uint16_t parent,
                         const std::optional<PspFcbs>& fcbs) {
  Memory& m = machine_.memory();
  uint16_t psp = info.psp;
  m.fill(psp, 0, 0x100, 0);
  m.write8(psp, 0, 0xCD);  // INT 20h
  m.write8(psp, 1, 0x20);
  m.write16(psp, kTopOfMemory, static_cast<uint16_t>(psp + blockParagraphs));
  m.writeFar(psp, kTerminateVector, machine_.vector(0x22));
  m.writeFar(psp, kBreakVector, machine_.vector(0x23));
  m.writeFar(psp, kCriticalVector, machine_.vector(0x24));
  m.write16(psp, kParent, parent);
  m.write16(psp, kEnvironment, info.envSeg);
  m.write16(psp, kHandleCount, 20);
  m.writeFar(psp, kHandlePointer, FarPtr{kHandleTable, psp});
  files_.prepareHandles(psp, parent);
  m.write8(psp, kDosCall, 0xCD);  // INT 21h, RETF
  m.write8(psp, kDosCall + 1, 0x21);
  m.write8(psp, kDosCall + 2, 0xCB);
  m.write8(psp, kTail, static_cast<uint8_t>(info.tail.size()));
  m.write(psp, kTail + 1, {reinterpret_cast<const uint8_t*>(info.tail.data()), info.tail.size()});
  m.write8(psp, static_cast<uint16_t>(kTail + 1 + info.tail.size()), 0x0D);
  if (fcbs) {
    m.write(psp, kFirstFcb, std::span(fcbs->data(), kPspFcbSize));
    m.write(psp, kSecondFcb, std::span(fcbs->data() + kPspFcbSize, kPspFcbSize));
    return;
  }
  // The first two arguments as FCBs, as a command interpreter gives them.
  FarPtr arguments{kTail + 1, psp};
  parseFcbName(m, files_, arguments, FarPtr{kFirstFcb, psp}, 0x01);
  parseFcbName(m, files_, arguments, FarPtr{kSecondFcb, psp}, 0x01);
}

void Processes::restoreVectors(uint16_t psp) {
  const Memory& m = machine_.memory();
  machine_.setVector(0x22, m.readFar(psp, kTerminateVector));
  machine_.setVector(0x23, m.readFar(psp, kBreakVector));
  machine_.setVector(0x24, m.readFar(psp, kCriticalVector));
}

// A program that ended: its files closed, its vectors back, its memory free.
// A chain the program broke cannot be walked: its blocks then stay as they are.
void Processes::unload(uint16_t psp) {
  files_.closeAll(psp);
  restoreVectors(psp);
  arena_.releaseOwnedBy(psp);
  byPsp_.erase(psp);
}

// A resident program whose PSP block is no longer its own was removed (its
// memory freed, and with it the code it had placed): its object can go. This
// runs before a program is loaded, never while the removed one could run.
void Processes::forgetRemovedResidents() {
  for (auto it = resident_.begin(); it != resident_.end();) {
    if (arena_.owns(it->first, it->first)) {
      ++it;
    } else {
      byPsp_.erase(it->first);
      it = resident_.erase(it);
    }
  }
}

// A program that stays resident keeps its files, its other blocks, and of its
// program block as much as it asked for (at least the PSP's 6 paragraphs).
void Processes::keepResident(uint16_t psp, uint16_t keepParagraphs) {
  restoreVectors(psp);
  uint16_t largest = 0;
  uint16_t keep = std::max(keepParagraphs, kMinimumResident);
  if (arena_.resize(psp, keep, largest) == kInsufficientMemory) arena_.resize(psp, largest, largest);
}

}  // namespace pc
