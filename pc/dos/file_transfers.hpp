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
  FileTransfers(Memory& memory, CharacterDevices& devices) : memory_(memory), devices_(devices) {}

  // Both give the count moved in AX.
  Outcome read(Regs& r, OpenFile& file, FarPtr buffer, uint16_t count);
  Outcome write(Regs& r, OpenFile& file, FarPtr buffer, uint16_t count);
  // The new position in DX:AX.
  static Outcome seek(Regs& r, OpenFile& file, uint8_t method, int32_t offset);

 private:
  Outcome writeToDevice(Regs& r, const OpenFile& file, std::span<const uint8_t> bytes);
  static Outcome writeToFile(Regs& r, OpenFile& file, std::span<const uint8_t> bytes);

  Memory& memory_;
  CharacterDevices& devices_;
};

}  // namespace pc
