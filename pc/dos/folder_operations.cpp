/*
 * Makes, removes and changes folders on a drive, turning DOS names into host paths and host
 * failures into DOS error codes. Removing and changing first go through findFolder, which accepts
 * only a folder that exists; making tests the located name itself. A device name is turned away
 * before its drive is looked up. Otherwise the name's drive must be mounted, because the lookup's
 * result is used directly.
 */
#include "pc/dos/folder_operations.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "pc/dos/file_errors.hpp"
#include "pc/dos/file_host.hpp"

namespace pc {

namespace {

// The longest current folder function 47h can give (its buffer is 64 bytes).
constexpr size_t kLongestFolder = 63;

std::string dosSpelling(const std::string& dosPath) {
  std::string text = dosPath;
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// A host failure on a folder that was found: gone or not a folder now
// (the host changed it, or it is a link) is a path not found.
uint16_t folderError(int hostError) {
  if (hostError == ENOENT || hostError == ENOTDIR || hostError == EXDEV || hostError == ELOOP) return kPathNotFound;
  return dosErrorFor(hostError);
}

}  // namespace

Outcome FolderOperations::findFolder(const DosName& name, HostName& found) const {
  found = drives_.locate(name);
  if (found.error) return Outcome::error(found.error);
  if (!found.exists) return Outcome::error(kPathNotFound);
  struct stat st {};
  // A name that is found but belongs to a file also ends here, as a path not found.
  if (drives_.find(name.drive)->root.status(found.path, st) != 0 || !S_ISDIR(st.st_mode)) {
    return Outcome::error(kPathNotFound);
  }
  return Outcome::done();
}

Outcome FolderOperations::make(const DosName& name) const {
  if (name.device) return Outcome::error(kAccessDenied);
  const Drive& drive = *drives_.find(name.drive);
  HostName host = drives_.locate(name);
  if (host.error) return Outcome::error(host.error);
  if (host.leadsOut) return Outcome::error(kPathNotFound);
  if (host.exists) return Outcome::error(kAccessDenied);
  if (!host.validName) return Outcome::error(kPathNotFound);
  if (drive.readOnly) return Outcome::error(kAccessDenied);
  int e = drive.root.makeFolder(host.path);
  // The host may have gained the name since it was located, so EEXIST gives the same error as the
  // exists test above.
  return e ? Outcome::error(e == EEXIST ? kAccessDenied : folderError(e)) : Outcome::done();
}

Outcome FolderOperations::remove(const DosName& name) const {
  if (name.device) return Outcome::error(kPathNotFound);
  const Drive& drive = *drives_.find(name.drive);
  HostName host;
  if (Outcome o = findFolder(name, host); o.kind != Outcome::Kind::Done) return o;
  // Tested before the read-only check, so the current folder of a read-only drive still reports
  // its own error.
  if (host.path == drive.current) return Outcome::error(kRemovingCurrentFolder);
  if (host.path.empty() || drive.readOnly) return Outcome::error(kAccessDenied);
  int e = drive.root.removeFolder(host.path);
  return e ? Outcome::error(folderError(e)) : Outcome::done();
}

Outcome FolderOperations::change(const DosName& name) {
  if (name.device) return Outcome::error(kPathNotFound);
  HostName host;
  if (Outcome o = findFolder(name, host); o.kind != Outcome::Kind::Done) return o;
  // 63 characters pass and 64 do not: the 64-byte buffer also needs its closing zero.
  if (host.dosPath.size() > kLongestFolder) return Outcome::error(kPathNotFound);
  drives_.setCurrentFolder(name.drive, host);
  return Outcome::done();
}

std::string FolderOperations::current(char drive) const {
  const Drive* d = drives_.find(drive);
  // A drive that is not found gives the same empty text as a root folder.
  return d ? dosSpelling(d->currentDos) : std::string();
}

}  // namespace pc
