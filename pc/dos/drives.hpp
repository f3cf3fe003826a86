#pragma once
// The drives: each letter mounted on a host folder held open, whether it is
// read-only, its state (ready, not ready, write-protected) and the default
// drive.
#include <filesystem>
#include <map>

#include "pc/dos/dos.hpp"
#include "pc/dos/drive_path.hpp"
#include "pc/dos/drive_root.hpp"

namespace pc {

struct Drive {
  DriveRoot root;
  bool readOnly = false;  // nothing on it is created, written, removed, renamed or changed
  DriveState state = DriveState::Ready;
  std::string current;     // the current folder: a host path below the root, "" the root itself
  std::string currentDos;  // the same as DOS sees it, '/' between names
};

class Drives {
 public:
  // 0, or the host's error number when the folder cannot be opened (the
  // letter is then not mounted).
  int mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access);
  const Drive* find(char letter) const;  // null when the letter is not mounted
  void setState(char drive, DriveState state);
  char defaultDrive() const { return defaultDrive_; }
  void setDefaultDrive(char drive);  // a drive that is not mounted is not taken

  // Where a parsed name is on its drive's host folder, a relative name
  // starting at the drive's current folder; the drive is mounted.
  HostName locate(const DosName& name) const;
  // The drive's current folder becomes this folder (found by locate).
  void setCurrentFolder(char drive, const HostName& folder);

 private:
  std::map<char, Drive> drives_;
  char defaultDrive_ = 'C';
};

}  // namespace pc
