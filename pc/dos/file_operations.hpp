#pragma once
// The file functions that take a name: create (3Ch), open (3Dh), delete
// (41h), attributes (43h) and rename (56h). Each is one attempt; the retry
// loop around it is the caller's.
#include <cstdint>

#include "pc/core/regs.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_call.hpp"
#include "pc/dos/handle_table.hpp"

namespace pc {

class FileOperations {
 public:
  FileOperations(const Drives& drives, HandleTable& handles) : drives_(drives), handles_(handles) {}

  // Both give the new handle in AX.
  Outcome create(Regs& r, uint16_t psp, const DosName& name, uint16_t attributes);
  Outcome open(Regs& r, uint16_t psp, const DosName& name, uint8_t access);
  Outcome remove(const DosName& name) const;
  Outcome getAttributes(Regs& r, const DosName& name) const;  // in CX (and AX)
  Outcome setAttributes(const DosName& name, uint16_t attributes) const;
  Outcome rename(const DosName& from, const DosName& to) const;

 private:
  const Drive& driveOf(const DosName& name) const;
  Outcome install(Regs& r, uint16_t psp, OpenFile file);

  const Drives& drives_;
  HandleTable& handles_;
};

}  // namespace pc
