#pragma once
// The file functions that take a name: open and create (3Ch, 3Dh, 5Ah, 5Bh,
// 6Ch, all one open), delete (41h), attributes (43h) and rename (56h). Each
// is one attempt; the retry loop around it is the caller's.
#include <cstdint>
#include <string>

#include "pc/core/regs.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_call.hpp"
#include "pc/dos/handle_table.hpp"

namespace pc {

// What the open does with a name that is there, and with one that is not;
// the values are function 6Ch's codes for them.
enum class IfExists : uint8_t { Fail = 0, Open = 1, Replace = 2 };
enum class IfMissing : uint8_t { Fail = 0, Create = 1 };

// How a file is to be opened: each open and create function is one of these.
struct OpenRequest {
  uint8_t access = kReadAccess;  // of the handle
  IfExists ifExists = IfExists::Open;
  IfMissing ifMissing = IfMissing::Fail;
  uint16_t attributes = 0;  // of a file created

  // Whether the open may create or empty a file.
  bool changesDrive() const { return ifExists == IfExists::Replace || ifMissing == IfMissing::Create; }
};

// What the open did, as function 6Ch reports it in CX.
enum class OpenAction : uint16_t { Opened = 1, Created = 2, Replaced = 3 };

class FileOperations {
 public:
  FileOperations(const Drives& drives, HandleTable& handles) : drives_(drives), handles_(handles) {}

  // Gives the new handle in AX and what was done in `taken`.
  Outcome open(Regs& r, uint16_t psp, const DosName& name, const OpenRequest& request, OpenAction& taken);
  Outcome remove(const DosName& name) const;
  Outcome getAttributes(Regs& r, const DosName& name) const;  // in CX (and AX)
  Outcome setAttributes(const DosName& name, uint16_t attributes) const;
  Outcome rename(const DosName& from, const DosName& to) const;

 private:
  const Drive& driveOf(const DosName& name) const;
  Outcome install(Regs& r, uint16_t psp, OpenFile file);
  Outcome openExisting(Regs& r, uint16_t psp, const DosName& name, const std::string& path,
                       const OpenRequest& request);
  Outcome createFile(Regs& r, uint16_t psp, const DosName& name, const std::string& path,
                     const OpenRequest& request);

  const Drives& drives_;
  HandleTable& handles_;
};

}  // namespace pc
