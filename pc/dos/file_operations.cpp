#include "pc/dos/file_operations.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "pc/dos/file_attributes.hpp"
#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

namespace fs = std::filesystem;

// Opened without waiting, so that a pipe or device put in a file's place
// never holds up the machine; transfers wait again once it is a file.
constexpr int kWithoutWaiting = O_NONBLOCK | O_NOCTTY;

bool readOnlyOnHost(const struct stat& st) { return grantsNoWriting(static_cast<fs::perms>(st.st_mode & 07777)); }

// Any value other than read or write becomes O_RDWR, so an invalid access code has to be rejected
// before this point.
int hostFlags(uint8_t access) {
  if (access == kReadAccess) return O_RDONLY;
  return access == kWriteAccess ? O_WRONLY : O_RDWR;
}

// Gives 0 when the operation may go on. An error from locating the name wins over a plain missing
// file.
uint16_t existingError(const HostName& host) {
  if (host.error) return host.error;
  return host.exists ? 0 : kFileNotFound;
}

// The DOS error of a host failure on a name that was found: a name that
// leads out of the drive (the host changed it meanwhile) is not there.
uint16_t nameError(int hostError, uint16_t ifLeadingOut) {
  return hostError == EXDEV ? ifLeadingOut : dosErrorFor(hostError);
}

// Opens a regular file of the drive; anything else is refused (EISDIR).
int openRegular(const DriveRoot& root, const std::string& path, int flags, HostFile& file) {
  // The type is tested on the open descriptor, not the name, so the file tested is the one used
  // even if the name is replaced meanwhile. The caller's file is assigned only on success; on an
  // early return the local object closes the descriptor.
  Descriptor fd;
  if (int e = root.openFile(path, flags | kWithoutWaiting, fd)) return e;
  HostFile opened(std::move(fd));
  struct stat st {};
  if (int e = opened.status(st)) return e;
  if (!S_ISREG(st.st_mode)) return EISDIR;
  if (int e = opened.waitOnTransfers()) return e;
  file = std::move(opened);
  return 0;
}

// A file whose permissions are to change, opened in whichever way its
// permissions allow.
int openForChanging(const DriveRoot& root, const std::string& path, HostFile& file) {
  int e = openRegular(root, path, O_RDONLY, file);
  // A file with mode 0200 refuses reading but may still open for writing, and fchmod works through
  // either kind of descriptor.
  return e == EACCES ? openRegular(root, path, O_WRONLY, file) : e;
}

// The host file stays unopened. Devices are installed in that state; for files the caller opens it
// next.
OpenFile fileNamed(const DosName& name, uint8_t access) {
  OpenFile file;
  file.device = name.device;
  file.drive = name.drive;
  file.name = name.fileName();
  file.access = access;
  return file;
}

}  // namespace

// The result of find is dereferenced untested, so the name's drive must be one that find knows.
const Drive& FileOperations::driveOf(const DosName& name) const { return *drives_.find(name.drive); }

Outcome FileOperations::install(Regs& r, uint16_t psp, OpenFile file) {
  r.ax = handles_.install(psp, std::move(file));
  return Outcome::done();
}

// One open for every function that opens or creates a file by name: the
// request says what to do with a file that is there and with one that is not.
Outcome FileOperations::open(Regs& r, uint16_t psp, const DosName& name, const OpenRequest& request,
                             OpenAction& taken) {
  if (!handles_.hasRoom(psp)) return Outcome::error(kTooManyOpenFiles);
  taken = OpenAction::Opened;
  if (name.device) return install(r, psp, fileNamed(name, request.access));
  if (request.changesDrive() && (request.attributes & (kVolumeAttribute | kDirectoryAttribute))) {
    return Outcome::error(kAccessDenied);
  }
  HostName host = drives_.locate(name);
  if (host.error) return Outcome::error(host.error);
  if (host.exists) {
    if (request.ifExists == IfExists::Fail) return Outcome::error(kFileExists);
    if (request.ifExists == IfExists::Replace) taken = OpenAction::Replaced;
    return openExisting(r, psp, name, host.path, request);
  }
  if (request.ifMissing == IfMissing::Fail) return Outcome::error(kFileNotFound);
  if (host.leadsOut || !host.validName) return Outcome::error(kPathNotFound);
  taken = OpenAction::Created;
  return createFile(r, psp, name, host.path, request);
}

// A file that the host will not let be written (a running program, another
// user's file, a file on a read-only drive) opens for reading; a write
// through the handle then fails with access denied.
Outcome FileOperations::openExisting(Regs& r, uint16_t psp, const DosName& name, const std::string& path,
                                     const OpenRequest& request) {
  const Drive& drive = driveOf(name);
  struct stat st {};
  int statusError = drive.root.status(path, st);
  if (request.ifExists == IfExists::Replace) {
    if (statusError || !S_ISREG(st.st_mode) || readOnlyOnHost(st)) return Outcome::error(kAccessDenied);
    return createFile(r, psp, name, path, request);
  }
  if (statusError) return Outcome::error(nameError(statusError, kFileNotFound));
  uint8_t access = request.access;
  if (!S_ISREG(st.st_mode) || (access != kReadAccess && readOnlyOnHost(st))) return Outcome::error(kAccessDenied);
  OpenFile file = fileNamed(name, access);
  int e = EROFS;
  if (access == kReadAccess || !drive.readOnly) e = openRegular(drive.root, path, hostFlags(access), file.host);
  if (e && access != kReadAccess && refusesWriting(e)) {
    file.writeRefused = true;
    e = openRegular(drive.root, path, O_RDONLY, file.host);
  }
  if (e) return Outcome::error(nameError(e, kFileNotFound));
  return install(r, psp, std::move(file));
}

// A new file, or an existing one emptied; the host file is always opened for
// reading and writing, the handle has the access asked for.
Outcome FileOperations::createFile(Regs& r, uint16_t psp, const DosName& name, const std::string& path,
                                   const OpenRequest& request) {
  const Drive& drive = driveOf(name);
  if (drive.readOnly) return Outcome::error(kAccessDenied);
  OpenFile file = fileNamed(name, request.access);
  if (int e = openRegular(drive.root, path, O_RDWR | O_CREAT | O_TRUNC, file.host)) {
    return Outcome::error(nameError(e, kPathNotFound));
  }
  if (request.attributes & kReadOnlyAttribute) file.host.removeWritePermission();
  return install(r, psp, std::move(file));
}

Outcome FileOperations::remove(const DosName& name) const {
  if (name.device) return Outcome::error(kAccessDenied);
  const Drive& drive = driveOf(name);
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  struct stat st {};
  if (int e = drive.root.status(host.path, st)) return Outcome::error(nameError(e, kFileNotFound));
  // On a POSIX host, deleting depends on the folder's permissions rather than the file's, so the
  // read-only attribute has to be enforced here.
  if (!S_ISREG(st.st_mode) || readOnlyOnHost(st) || drive.readOnly) return Outcome::error(kAccessDenied);
  int e = drive.root.remove(host.path);
  return e ? Outcome::error(nameError(e, kFileNotFound)) : Outcome::done();
}

Outcome FileOperations::getAttributes(Regs& r, const DosName& name) const {
  if (name.device) return Outcome::error(kAccessDenied);
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  struct stat st {};
  if (int e = driveOf(name).root.status(host.path, st)) return Outcome::error(nameError(e, kFileNotFound));
  r.cx = S_ISDIR(st.st_mode) ? kDirectoryAttribute : kArchiveAttribute;
  if (readOnlyOnHost(st)) r.cx |= kReadOnlyAttribute;
  r.ax = r.cx;
  return Outcome::done();
}

Outcome FileOperations::setAttributes(const DosName& name, uint16_t attributes) const {
  if (name.device || (attributes & (kVolumeAttribute | kDirectoryAttribute))) {
    return Outcome::error(kAccessDenied);
  }
  const Drive& drive = driveOf(name);
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  struct stat st {};
  if (int e = drive.root.status(host.path, st)) return Outcome::error(nameError(e, kFileNotFound));
  if (drive.readOnly) return Outcome::error(kAccessDenied);
  bool readOnly = attributes & kReadOnlyAttribute;
  // Folders are left unchanged and still report success, as does a file already in the wanted
  // state. On a read-only drive even these calls have failed above.
  if (S_ISDIR(st.st_mode) || readOnly == readOnlyOnHost(st)) return Outcome::done();
  HostFile file;
  int e = openForChanging(drive.root, host.path, file);
  if (!e) e = readOnly ? file.removeWritePermission() : file.addOwnerWritePermission();
  return e ? Outcome::error(nameError(e, kFileNotFound)) : Outcome::done();
}

// Both paths are handed to the root of the old name's drive, so the caller must have ruled out
// devices and names on different drives.
Outcome FileOperations::rename(const DosName& from, const DosName& to) const {
  const Drive& drive = driveOf(from);
  HostName old = drives_.locate(from);
  if (uint16_t e = existingError(old)) return Outcome::error(e);
  HostName target = drives_.locate(to);
  if (target.error) return Outcome::error(target.error);
  if (target.leadsOut) return Outcome::error(kPathNotFound);
  // An existing target is refused before the host is asked, since a POSIX rename would silently
  // replace it.
  if (!old.validName || target.exists) return Outcome::error(kAccessDenied);
  if (!target.validName) return Outcome::error(kPathNotFound);
  if (drive.readOnly) return Outcome::error(kAccessDenied);
  int e = drive.root.rename(old.path, target.path);
  // EXDEV is not rewritten by nameError here, so it reports error 17, not the same device.
  return e ? Outcome::error(dosErrorFor(e)) : Outcome::done();
}

}  // namespace pc
