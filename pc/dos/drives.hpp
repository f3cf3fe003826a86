#pragma once
// The drives: each letter mounted on a host folder, its state (ready, not
// ready, write-protected) and the default drive.
#include <filesystem>
#include <map>

#include "pc/dos/dos.hpp"
#include "pc/dos/drive_path.hpp"

namespace pc {

struct Drive {
  std::filesystem::path folder;
  DriveState state = DriveState::Ready;
};

class Drives {
 public:
  void mount(char drive, const std::filesystem::path& hostFolder);
  const Drive* find(char letter) const;  // null when the letter is not mounted
  void setState(char drive, DriveState state);
  char defaultDrive() const { return defaultDrive_; }
  void setDefaultDrive(char drive);  // a drive that is not mounted is not taken

  // Where a parsed name is on its drive's host folder; the drive is mounted.
  HostName locate(const DosName& name) const;

 private:
  std::map<char, Drive> drives_;
  char defaultDrive_ = 'C';
};

}  // namespace pc
