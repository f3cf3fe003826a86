#include "pc/dos/file_operations.hpp"

#include <fcntl.h>

#include <filesystem>
#include <system_error>

#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

namespace fs = std::filesystem;

// File attributes.
constexpr uint16_t kReadOnlyAttribute = 0x01;
constexpr uint16_t kVolumeAttribute = 0x08;
constexpr uint16_t kDirectoryAttribute = 0x10;

bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool readOnlyOnHost(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  return !ec && grantsNoWriting(status.permissions());
}

int hostFlags(uint8_t access) {
  if (access == kReadAccess) return O_RDONLY;
  return access == kWriteAccess ? O_WRONLY : O_RDWR;
}

uint16_t existingError(const HostName& host) {
  if (host.error) return host.error;
  return host.exists ? 0 : kFileNotFound;
}

OpenFile fileNamed(const DosName& name, uint8_t access) {
  OpenFile file;
  file.device = name.device;
  file.drive = name.drive;
  file.name = name.fileName();
  file.access = access;
  return file;
}

}  // namespace

Outcome FileOperations::install(Regs& r, uint16_t psp, OpenFile file) {
  r.ax = handles_.install(psp, std::move(file));
  return Outcome::done();
}

Outcome FileOperations::create(Regs& r, uint16_t psp, const DosName& name, uint16_t attributes) {
  if (!handles_.hasRoom(psp)) return Outcome::error(kTooManyOpenFiles);
  if (name.device) return install(r, psp, fileNamed(name, kReadWriteAccess));
  if (attributes & (kVolumeAttribute | kDirectoryAttribute)) return Outcome::error(kAccessDenied);
  HostName host = drives_.locate(name);
  if (host.error) return Outcome::error(host.error);
  if (host.exists && (!isRegularFile(host.path) || readOnlyOnHost(host.path))) {
    return Outcome::error(kAccessDenied);
  }
  if (!host.validName) return Outcome::error(kPathNotFound);
  OpenFile file = fileNamed(name, kReadWriteAccess);
  if (int e = file.host.open(host.path, O_RDWR | O_CREAT | O_TRUNC)) return Outcome::error(dosErrorFor(e));
  if (attributes & kReadOnlyAttribute) file.host.removeWritePermission();
  return install(r, psp, std::move(file));
}

Outcome FileOperations::open(Regs& r, uint16_t psp, const DosName& name, uint8_t access) {
  if (!handles_.hasRoom(psp)) return Outcome::error(kTooManyOpenFiles);
  if (name.device) return install(r, psp, fileNamed(name, access));
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  if (!isRegularFile(host.path) || (access != kReadAccess && readOnlyOnHost(host.path))) {
    return Outcome::error(kAccessDenied);
  }
  OpenFile file = fileNamed(name, access);
  int e = file.host.open(host.path, hostFlags(access));
  if (e && access != kReadAccess && refusesWriting(e)) {
    file.writeRefused = true;
    e = file.host.open(host.path, O_RDONLY);
  }
  if (e) return Outcome::error(dosErrorFor(e));
  return install(r, psp, std::move(file));
}

Outcome FileOperations::remove(const DosName& name) const {
  if (name.device) return Outcome::error(kAccessDenied);
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  if (!isRegularFile(host.path) || readOnlyOnHost(host.path)) return Outcome::error(kAccessDenied);
  std::error_code ec;
  fs::remove(host.path, ec);
  return ec ? Outcome::error(dosErrorFor(ec.value())) : Outcome::done();
}

Outcome FileOperations::getAttributes(Regs& r, const DosName& name) const {
  if (name.device) return Outcome::error(kAccessDenied);
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  r.cx = isFolder(host.path) ? kDirectoryAttribute : 0;
  if (readOnlyOnHost(host.path)) r.cx |= kReadOnlyAttribute;
  r.ax = r.cx;
  return Outcome::done();
}

Outcome FileOperations::setAttributes(const DosName& name, uint16_t attributes) const {
  if (name.device || (attributes & (kVolumeAttribute | kDirectoryAttribute))) {
    return Outcome::error(kAccessDenied);
  }
  HostName host = drives_.locate(name);
  if (uint16_t e = existingError(host)) return Outcome::error(e);
  bool readOnly = attributes & kReadOnlyAttribute;
  if (isFolder(host.path) || readOnly == readOnlyOnHost(host.path)) return Outcome::done();
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code ec;
  if (readOnly) {
    fs::permissions(host.path, kWrite, fs::perm_options::remove, ec);
  } else {
    fs::permissions(host.path, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  return ec ? Outcome::error(dosErrorFor(ec.value())) : Outcome::done();
}

Outcome FileOperations::rename(const DosName& from, const DosName& to) const {
  HostName old = drives_.locate(from);
  if (uint16_t e = existingError(old)) return Outcome::error(e);
  HostName target = drives_.locate(to);
  if (target.error) return Outcome::error(target.error);
  if (!old.validName || target.exists) return Outcome::error(kAccessDenied);
  if (!target.validName) return Outcome::error(kPathNotFound);
  std::error_code ec;
  fs::rename(old.path, target.path, ec);
  return ec ? Outcome::error(dosErrorFor(ec.value())) : Outcome::done();
}

}  // namespace pc
