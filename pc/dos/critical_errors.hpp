#pragma once
// Running the attempts of one DOS file call: the one-shot faults tests inject
// and the drive states that stop a call before it starts, INT 24h for a
// critical error with its retry answer, and the extended error function 59h
// reports afterwards.
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_call.hpp"
#include "pc/dos/file_errors.hpp"

namespace pc {

class CriticalErrors {
 public:
  CriticalErrors(Machine& machine, const Drives& drives) : machine_(machine), drives_(drives) {}

  void injectFault(const Fault& fault) { faults_.push_back(fault); }

  // Runs the attempt until it is done or fails; a critical error goes to
  // INT 24h, whose answer retries (a bounded number of times) or fails the
  // call. Sets carry, and AX to the error when the call failed.
  void perform(Regs& r, const Target& target, const Usage& usage, Attempt attempt);

  // Fails a call that was refused before any attempt.
  void fail(Regs& r, uint16_t code);

  const ExtendedError& lastError() const { return lastError_; }

 private:
  std::optional<Outcome> takeFault(const Target& target, FileOp op);
  std::optional<Outcome> obstacle(const Target& target, const Usage& usage);
  uint8_t raiseCritical(const Target& target, bool writing, uint16_t code);

  Machine& machine_;
  const Drives& drives_;
  std::vector<Fault> faults_;
  ExtendedError lastError_;
};

}  // namespace pc
