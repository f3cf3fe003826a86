/*
 * Keeps a table of mounted drives by upper-case letter and completes relative names with the
 * drive's current folder before findOnHost looks them up. The calls that change a drive accept
 * either case and, apart from mount, ignore a letter that is not mounted; find and locate take the
 * letter as stored.
 */
#include "pc/dos/drives.hpp"

#include <cerrno>
#include <string_view>

namespace pc {

namespace {

char letterOf(char drive) { return dosUpper(std::string(1, drive))[0]; }

}  // namespace

int Drives::mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access) {
  char letter = letterOf(drive);
  if (letter < 'A' || letter > 'Z') return EINVAL;
  Drive mounted;
  // Opened in a local Drive first, so a failure leaves what was mounted under the letter as it
  // was.
  if (int e = mounted.root.open(hostFolder)) return e;
  mounted.readOnly = access == DriveAccess::ReadOnly;
  // Mounting a letter again replaces the whole entry: the state is Ready again and the current
  // folder is the root.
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

HostName Drives::locate(const DosName& name) const {
  // A device name has drive 0, which is never mounted, so it must be dealt with before this call.
  const Drive& drive = *find(name.drive);
  if (name.fromRoot || drive.current.empty()) return findOnHost(drive.root, name);
  DosName fromRoot = name;
  fromRoot.components.clear();
  // The DOS spelling is used because findOnHost matches 8.3 names. In SUB/DEEP, "..\A.TXT" becomes
  // SUB, DEEP, "..", A.TXT and is found in SUB.
  std::string_view rest = drive.currentDos;
  for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    fromRoot.components.emplace_back(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
  }
  fromRoot.components.emplace_back(rest);
  fromRoot.components.insert(fromRoot.components.end(), name.components.begin(), name.components.end());
  fromRoot.fromRoot = true;
  return findOnHost(drive.root, fromRoot);
}

void Drives::setCurrentFolder(char drive, const HostName& folder) {
  auto it = drives_.find(letterOf(drive));
  if (it == drives_.end()) return;
  it->second.current = folder.path;
  it->second.currentDos = folder.dosPath;
}

}  // namespace pc
