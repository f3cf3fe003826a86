/*
 * Runs one attempt of a file call and turns its outcome into carry and AX. perform first asks
 * obstacle whether an injected fault or the drive's state stops the round, and calls the attempt
 * only when nothing does. A critical outcome goes to the INT 24h handler, and a retry answer
 * repeats the whole round, obstacles included. lastError_ changes on each failure and stays as it
 * was on success.
 */
#include "pc/dos/critical_errors.hpp"

#include <algorithm>

namespace pc {

namespace {

// Ends a handler that answers retry forever: the first round and 64 repeats, then the call fails.
constexpr int kRetryLimit = 64;

// INT 24h: the bits of AH, the answer in AL, the device headers in BP:SI.
constexpr uint8_t kWriteOperation = 0x01;
constexpr uint8_t kDataArea = 0x06;
constexpr uint8_t kFailRetryIgnoreAllowed = 0x38;
constexpr uint8_t kCharacterDeviceError = 0x80;
constexpr uint8_t kRetryAnswer = 1;
constexpr FarPtr kCharacterDeviceHeader{0x0000, kDosSegment};
constexpr FarPtr kBlockDeviceHeader{0x0012, kDosSegment};

}  // namespace

void CriticalErrors::fail(Regs& r, uint16_t code) {
  lastError_ = describeError(code, false, false);
  r.ax = code;
  r.carry = true;
}

// The first match in order of injection wins; drive 0 and an empty name match any target. It is
// erased when taken, so a retry no longer meets it.
std::optional<Outcome> CriticalErrors::takeFault(const Target& t, FileOp op) {
  auto it = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    return f.op == op && (f.drive == 0 || dosUpper(std::string(1, f.drive))[0] == t.drive) &&
           (f.name.empty() || dosUpper(f.name) == t.name);
  });
  if (it == faults_.end()) return std::nullopt;
  Fault fault = *it;
  faults_.erase(it);
  if (fault.critical >= 0 && fault.critical <= 12) {
    return Outcome::critical(static_cast<uint16_t>(fault.critical), fault.extendedError);
  }
  return Outcome::error(fault.error, fault.extendedError);
}

// Faults and drive states that stop an operation before it starts.
std::optional<Outcome> CriticalErrors::obstacle(const Target& t, const Usage& u) {
  if (u.fault) {
    if (std::optional<Outcome> fault = takeFault(t, *u.fault)) return fault;
  }
  if (t.characterDevice) return std::nullopt;
  const Drive* drive = drives_.find(t.drive);
  if (!drive) return Outcome::error(kInvalidDrive);
  if (!u.touchesDrive) return std::nullopt;
  if (drive->state == DriveState::NotReady) return Outcome::critical(kDriveNotReady);
  if (u.changesDrive && drive->state == DriveState::WriteProtected) return Outcome::critical(kWriteProtected);
  return std::nullopt;
}

// INT 24h, as DOS raises it; returns the handler's answer.
uint8_t CriticalErrors::raiseCritical(const Target& t, bool writing, uint16_t code) {
  Regs c;
  uint8_t kind = t.characterDevice ? kCharacterDeviceError : kDataArea;
  // A write to a disk gives 38h | 06h | 01h = 3Fh, a read from a character device 38h | 80h = B8h.
  c.setAh(static_cast<uint8_t>(kFailRetryIgnoreAllowed | kind | (writing ? kWriteOperation : 0)));
  c.setAl(t.characterDevice ? 0 : static_cast<uint8_t>(t.drive - 'A'));
  c.di = code;
  FarPtr header = t.characterDevice ? kCharacterDeviceHeader : kBlockDeviceHeader;
  c.bp = header.seg;
  c.si = header.off;
  machine_.interrupt(0x24, c);
  return c.al();
}

void CriticalErrors::perform(Regs& r, const Target& t, const Usage& u, Attempt attempt) {
  for (int retries = 0;; ++retries) {
    std::optional<Outcome> stop = obstacle(t, u);
    Outcome o = stop ? *stop : attempt();
    if (o.kind == Outcome::Kind::Done) {
      r.carry = false;
      return;
    }
    bool critical = o.kind == Outcome::Kind::Critical;
    uint16_t extended = o.extended ? o.extended : critical ? kFirstCriticalExtended + o.code : o.code;
    lastError_ = describeError(extended, critical, t.characterDevice);
    // lastError_ is already set here, so it describes this failure while the handler runs. Any
    // answer but retry fails the call.
    if (critical && raiseCritical(t, u.changesDrive, o.code) == kRetryAnswer && retries < kRetryLimit) continue;
    r.ax = critical ? kFailOnCriticalError : o.code;
    r.carry = true;
    return;
  }
}

}  // namespace pc
