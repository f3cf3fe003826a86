#include "pc/dos/drives.hpp"

#include <cerrno>

namespace pc {

namespace {

char letterOf(char drive) { return dosUpper(std::string(1, drive))[0]; }

}  // namespace

int Drives::mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access) {
  char letter = letterOf(drive);
  if (letter < 'A' || letter > 'Z') return EINVAL;
  Drive mounted;
  if (int e = mounted.root.open(hostFolder)) return e;
  mounted.readOnly = access == DriveAccess::ReadOnly;
  drives_[letter] = std::move(mounted);
  return 0;
}

const Drive* Drives::find(char letter) const {
  auto it = drives_.find(letter);
  return it == drives_.end() ? nullptr : &it->second;
}

void Drives::setState(char drive, DriveState state) {
  auto it = drives_.find(letterOf(drive));
  if (it != drives_.end()) it->second.state = state;
}

void Drives::setDefaultDrive(char drive) {
  char letter = letterOf(drive);
  if (find(letter)) defaultDrive_ = letter;
}

HostName Drives::locate(const DosName& name) const { return findOnHost(find(name.drive)->root, name); }

}  // namespace pc
