#pragma once
// The folder functions: make (39h), remove (3Ah) and change (3Bh) a folder,
// and the current folder of a drive (47h). Names are found as every DOS
// name is (Drives::locate), so that no folder outside a drive is ever made,
// removed or made current.
#include <string>

#include "pc/dos/drives.hpp"
#include "pc/dos/file_call.hpp"

namespace pc {

class FolderOperations {
 public:
  explicit FolderOperations(Drives& drives) : drives_(drives) {}

  Outcome make(const DosName& name) const;
  Outcome remove(const DosName& name) const;
  Outcome change(const DosName& name);
  // The drive's current folder as function 47h gives it: from the root,
  // without the drive and the leading "\" ("" for the root, "SUB\DEEPER").
  std::string current(char drive) const;

 private:
  // The existing folder a name gives, or the DOS error.
  Outcome findFolder(const DosName& name, HostName& found) const;

  Drives& drives_;
};

}  // namespace pc
