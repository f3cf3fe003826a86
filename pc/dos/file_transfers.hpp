#pragma once
// Reading (3Fh), writing (40h) and moving the position (42h) of an open
// file or device, each one attempt; the retry loop around it is the caller's.
#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc/dos/character_devices.hpp"
#include "pc/dos/file_call.hpp"
#include "pc/dos/handle_table.hpp"

namespace pc {

class FileTransfers {
 public:
  FileTransfers(Machine& machine, CharacterDevices& devices) : machine_(machine), devices_(devices) {}

  // Both give the count moved in AX.
  Outcome read(Regs& r, OpenFile& file, FarPtr buffer, uint16_t count);
  Outcome write(Regs& r, OpenFile& file, FarPtr buffer, uint16_t count);
  // The new position in DX:AX.
  Outcome seek(Regs& r, OpenFile& file, uint8_t method, int32_t offset);
  // A file may have changed through DOS (created, written, removed, renamed):
  // what open files hold of their host files' bytes no longer counts.
  void noteChange() { ++changes_; }

 private:
  Outcome writeToDevice(Regs& r, const OpenFile& file, std::span<const uint8_t> bytes);
  Outcome writeToFile(Regs& r, OpenFile& file, std::span<const uint8_t> bytes);
  CacheEpoch epoch() const { return {machine_.idlePolls(), changes_}; }

  Machine& machine_;
  CharacterDevices& devices_;
  uint64_t changes_ = 0;
};

}  // namespace pc
