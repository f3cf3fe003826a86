#include "pc/dos/filesystem.hpp"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "pc/dos/device_console.hpp"
#include "pc/dos/directory_listing.hpp"
#include "pc/dos/drive_path.hpp"
#include "pc/dos/file_errors.hpp"
#include "pc/dos/file_host.hpp"

namespace pc {

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kHandleTable = 0x18;  // offset in the PSP
constexpr uint16_t kHandlesPerProgram = 20;
constexpr uint8_t kUnusedHandle = 0xFF;
constexpr size_t kSystemFiles = 40;
constexpr size_t kLongestName = 128;
constexpr int kRetryLimit = 64;

// Access codes of function 3Dh.
constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kWriteAccess = 1;
constexpr uint8_t kReadWriteAccess = 2;

// File attributes.
constexpr uint16_t kReadOnlyAttribute = 0x01;
constexpr uint16_t kVolumeAttribute = 0x08;
constexpr uint16_t kDirectoryAttribute = 0x10;

// INT 24h: the bits of AH, the answer in AL, the device headers in BP:SI.
constexpr uint8_t kWriteOperation = 0x01;
constexpr uint8_t kDataArea = 0x06;
constexpr uint8_t kFailRetryIgnoreAllowed = 0x38;
constexpr uint8_t kCharacterDeviceError = 0x80;
constexpr uint8_t kRetryAnswer = 1;
constexpr FarPtr kCharacterDeviceHeader{0x0000, kDosSegment};
constexpr FarPtr kBlockDeviceHeader{0x0012, kDosSegment};

// The DTA of a directory search: the search's state, then the entry found.
constexpr uint16_t kSearchDrive = 0x00;  // 1 for A:
constexpr uint16_t kSearchTemplate = 0x01;
constexpr uint16_t kSearchAttributes = 0x0C;
constexpr uint16_t kSearchNextEntry = 0x0D;
constexpr uint16_t kSearchFolder = 0x0F;  // which of the searched folders
constexpr uint16_t kSearchStateSize = 0x15;
constexpr uint16_t kFoundAttributes = 0x15;
constexpr uint16_t kFoundTime = 0x16;
constexpr uint16_t kFoundDate = 0x18;
constexpr uint16_t kFoundSize = 0x1A;
constexpr uint16_t kFoundName = 0x1E;
constexpr uint16_t kFoundNameSize = 13;
constexpr int kDriveLetters = 26;

// One entry of the system file table: an open host file or a device.
struct OpenFile {
  std::optional<DeviceName> device;
  HostFile host;
  char drive = 0;
  std::string name;  // upper case, without drive or folder
  uint8_t access = kReadWriteAccess;
  bool writeRefused = false;  // the host would not let it be written
  bool standard = false;      // shared by the standard handles of programs
  uint32_t position = 0;
  int references = 1;  // handles that refer to the entry
};

struct Drive {
  fs::path folder;
  DriveState state = DriveState::Ready;
};

// Where an operation goes: what faults match and what INT 24h is told.
struct Target {
  char drive = 0;
  std::string name;
  bool characterDevice = false;
};

// What one attempt at an operation came to.
struct Outcome {
  enum class Kind : uint8_t { Done, Error, Critical };
  Kind kind = Kind::Done;
  uint16_t code = 0;      // DOS error, or the critical error code
  uint16_t extended = 0;  // what function 59h reports, when not the usual

  static Outcome done() { return {}; }
  static Outcome error(uint16_t code, uint16_t extended = 0) { return {Kind::Error, code, extended}; }
  static Outcome critical(uint16_t code, uint16_t extended = 0) { return {Kind::Critical, code, extended}; }
};

// How an operation uses its file: the faults that match it, whether it goes
// to the drive and whether it changes what is on the drive.
struct Usage {
  std::optional<FileOp> fault;
  bool touchesDrive;
  bool changesDrive;
};

const Usage kCreating{FileOp::Create, true, true};
const Usage kOpening{FileOp::Open, true, false};
const Usage kClosing{FileOp::Close, false, false};
const Usage kReading{FileOp::Read, true, false};
const Usage kWriting{FileOp::Write, true, true};
const Usage kSeeking{FileOp::Seek, false, false};
const Usage kRemoving{std::nullopt, true, true};
const Usage kInspecting{std::nullopt, true, false};
const Usage kChanging{std::nullopt, true, true};

using Attempt = std::function<Outcome()>;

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

// A host failure during a transfer: an input/output error is a critical
// error of the drive, anything else a DOS error.
Outcome transferFailure(int hostError, uint16_t criticalCode) {
  return hostError == EIO ? Outcome::critical(criticalCode) : Outcome::error(dosErrorFor(hostError));
}

// How many of count bytes at an address fit below the end of memory.
size_t roomAt(FarPtr at, uint16_t count) {
  return std::min<size_t>(count, Memory::kSize - at.linear());
}

uint16_t existingError(const HostName& host) {
  if (host.error) return host.error;
  return host.exists ? 0 : kFileNotFound;
}

}  // namespace

struct FileSystem::State {
  Machine& machine;
  ConsoleLine console;
  char defaultDrive = 'C';
  std::map<char, Drive> drives;
  std::array<std::optional<OpenFile>, kSystemFiles> files;
  std::vector<Fault> faults;
  std::map<std::string, std::shared_ptr<PrinterPort>> printers;  // by port
  ExtendedError lastError;
  std::vector<fs::path> searchFolders;  // numbered in the DTA of a search

  State(Machine& m, ConsoleDevice c) : machine(m), console(std::move(c)) {}

  // ---- handle tables ----
  uint8_t entryOf(uint16_t psp, uint16_t handle) const {
    return machine.memory().read8(psp, static_cast<uint16_t>(kHandleTable + handle));
  }
  void setEntry(uint16_t psp, uint16_t handle, uint8_t entry) {
    machine.memory().write8(psp, static_cast<uint16_t>(kHandleTable + handle), entry);
  }

  OpenFile* fileOf(uint16_t psp, uint16_t handle) {
    if (handle >= kHandlesPerProgram) return nullptr;
    uint8_t entry = entryOf(psp, handle);
    return entry < kSystemFiles && files[entry] ? &*files[entry] : nullptr;
  }

  std::optional<uint16_t> freeHandle(uint16_t psp) const {
    for (uint16_t h = 0; h < kHandlesPerProgram; ++h) {
      if (entryOf(psp, h) == kUnusedHandle) return h;
    }
    return std::nullopt;
  }

  std::optional<uint8_t> freeEntry() const {
    auto it = std::find_if(files.begin(), files.end(), [](const auto& f) { return !f; });
    if (it == files.end()) return std::nullopt;
    return static_cast<uint8_t>(it - files.begin());
  }

  bool hasRoom(uint16_t psp) const { return freeHandle(psp) && freeEntry(); }

  // Gives an opened file the lowest free handle; hasRoom said there is one.
  Outcome install(Regs& r, uint16_t psp, OpenFile file) {
    uint16_t handle = *freeHandle(psp);
    uint8_t entry = *freeEntry();
    files[entry] = std::move(file);
    setEntry(psp, handle, entry);
    r.ax = handle;
    return Outcome::done();
  }

  void release(uint16_t psp, uint16_t handle) {
    uint8_t entry = entryOf(psp, handle);
    setEntry(psp, handle, kUnusedHandle);
    if (--files[entry]->references == 0) {
      std::optional<DeviceName> device = files[entry]->device;
      files[entry].reset();
      if (device && device->kind == DeviceKind::Printer) endPrintJobOn(device->port);
    }
  }

  // When no handle opened by name is left on a printer, what it printed is one job.
  void endPrintJobOn(const std::string& port) {
    for (const auto& f : files) {
      if (f && !f->standard && f->device && f->device->port == port) return;
    }
    auto printer = printers.find(port);
    if (printer != printers.end() && printer->second) printer->second->endOfJob();
  }

  // The entry the standard handles of every program share for a device.
  std::optional<uint8_t> standardEntry(const std::string& name) {
    for (uint8_t e = 0; e < kSystemFiles; ++e) {
      if (files[e] && files[e]->standard && files[e]->name == name) return e;
    }
    std::optional<uint8_t> e = freeEntry();
    if (!e) return e;
    OpenFile device;
    device.device = deviceNamed(name);
    device.name = name;
    device.standard = true;
    device.references = 0;
    files[*e] = std::move(device);
    return e;
  }

  // ---- names and targets ----
  std::string readName(FarPtr at) const {
    std::string text;
    for (uint16_t i = 0; i <= kLongestName; ++i) {
      uint8_t c = machine.memory().read8(at.seg, static_cast<uint16_t>(at.off + i));
      if (c == 0) break;
      text += static_cast<char>(c);
    }
    return text;
  }

  const Drive* driveOf(char letter) const {
    auto it = drives.find(letter);
    return it == drives.end() ? nullptr : &it->second;
  }

  HostName locate(const DosName& name) const { return findOnHost(driveOf(name.drive)->folder, name); }

  static Target targetOf(const DosName& name) { return {name.drive, name.fileName(), name.device.has_value()}; }
  static Target targetOf(const OpenFile& file) { return {file.drive, file.name, file.device.has_value()}; }

  static OpenFile fileNamed(const DosName& name, uint8_t access) {
    OpenFile file;
    file.device = name.device;
    file.drive = name.drive;
    file.name = name.fileName();
    file.access = access;
    return file;
  }

  // ---- running an operation ----
  void fail(Regs& r, uint16_t code) {
    lastError = describeError(code, false, false);
    r.ax = code;
    r.carry = true;
  }

  std::optional<Outcome> takeFault(const Target& t, FileOp op) {
    auto it = std::find_if(faults.begin(), faults.end(), [&](const Fault& f) {
      return f.op == op && (f.drive == 0 || dosUpper(std::string(1, f.drive))[0] == t.drive) &&
             (f.name.empty() || dosUpper(f.name) == t.name);
    });
    if (it == faults.end()) return std::nullopt;
    Fault fault = *it;
    faults.erase(it);
    if (fault.critical >= 0 && fault.critical <= 12) {
      return Outcome::critical(static_cast<uint16_t>(fault.critical), fault.extendedError);
    }
    return Outcome::error(fault.error, fault.extendedError);
  }

  // Faults and drive states that stop an operation before it starts.
  std::optional<Outcome> obstacle(const Target& t, const Usage& u) {
    if (u.fault) {
      if (std::optional<Outcome> fault = takeFault(t, *u.fault)) return fault;
    }
    if (t.characterDevice) return std::nullopt;
    const Drive* drive = driveOf(t.drive);
    if (!drive) return Outcome::error(kInvalidDrive);
    if (!u.touchesDrive) return std::nullopt;
    if (drive->state == DriveState::NotReady) return Outcome::critical(kDriveNotReady);
    if (u.changesDrive && drive->state == DriveState::WriteProtected) return Outcome::critical(kWriteProtected);
    return std::nullopt;
  }

  // INT 24h, as DOS raises it; returns the handler's answer.
  uint8_t raiseCritical(const Target& t, bool writing, uint16_t code) {
    Regs c;
    uint8_t kind = t.characterDevice ? kCharacterDeviceError : kDataArea;
    c.setAh(static_cast<uint8_t>(kFailRetryIgnoreAllowed | kind | (writing ? kWriteOperation : 0)));
    c.setAl(t.characterDevice ? 0 : static_cast<uint8_t>(t.drive - 'A'));
    c.di = code;
    FarPtr header = t.characterDevice ? kCharacterDeviceHeader : kBlockDeviceHeader;
    c.bp = header.seg;
    c.si = header.off;
    machine.interrupt(0x24, c);
    return c.al();
  }

  // Runs the attempts of one DOS call: a critical error goes to INT 24h,
  // whose answer retries (a bounded number of times) or fails the call.
  void perform(Regs& r, const Target& t, const Usage& u, const Attempt& attempt) {
    for (int retries = 0;; ++retries) {
      std::optional<Outcome> stop = obstacle(t, u);
      Outcome o = stop ? *stop : attempt();
      if (o.kind == Outcome::Kind::Done) {
        r.carry = false;
        return;
      }
      bool critical = o.kind == Outcome::Kind::Critical;
      uint16_t extended = o.extended ? o.extended : critical ? kFirstCriticalExtended + o.code : o.code;
      lastError = describeError(extended, critical, t.characterDevice);
      if (critical && raiseCritical(t, u.changesDrive, o.code) == kRetryAnswer && retries < kRetryLimit) continue;
      r.ax = critical ? kFailOnCriticalError : o.code;
      r.carry = true;
      return;
    }
  }

  void byName(Regs& r, const Usage& u, const std::function<Outcome(const DosName&)>& action) {
    DosName name = parseDosName(readName({r.dx, r.ds}), defaultDrive);
    if (name.error) return fail(r, name.error);
    perform(r, targetOf(name), u, [&] { return action(name); });
  }

  void byHandle(Regs& r, uint16_t psp, const Usage& u, const std::function<Outcome(OpenFile&)>& action) {
    uint16_t handle = r.bx;
    OpenFile* file = fileOf(psp, handle);
    if (!file) return fail(r, kInvalidHandle);
    perform(r, targetOf(*file), u, [&] {
      OpenFile* f = fileOf(psp, handle);  // INT 24h may have closed it
      return f ? action(*f) : Outcome::error(kInvalidHandle);
    });
  }

  // ---- the operations ----
  Outcome createName(Regs& r, uint16_t psp, const DosName& name, uint16_t attributes) {
    if (!hasRoom(psp)) return Outcome::error(kTooManyOpenFiles);
    if (name.device) return install(r, psp, fileNamed(name, kReadWriteAccess));
    if (attributes & (kVolumeAttribute | kDirectoryAttribute)) return Outcome::error(kAccessDenied);
    HostName host = locate(name);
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

  Outcome openName(Regs& r, uint16_t psp, const DosName& name, uint8_t access) {
    if (!hasRoom(psp)) return Outcome::error(kTooManyOpenFiles);
    if (name.device) return install(r, psp, fileNamed(name, access));
    HostName host = locate(name);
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

  Outcome readFrom(Regs& r, OpenFile& f, FarPtr buffer, uint16_t count) {
    std::vector<uint8_t> bytes(roomAt(buffer, count));
    size_t got = 0;
    if (f.device) {
      got = f.device->kind == DeviceKind::Console ? console.read(bytes) : 0;
    } else {
      if (f.access == kWriteAccess) return Outcome::error(kAccessDenied);
      HostTransfer t = f.host.readAt(f.position, bytes);
      if (t.count == 0 && t.error) return transferFailure(t.error, kReadFault);
      got = t.count;
      f.position += static_cast<uint32_t>(got);
    }
    machine.memory().write(buffer.seg, buffer.off, std::span(bytes).first(got));
    r.ax = static_cast<uint16_t>(got);
    return Outcome::done();
  }

  Outcome writeToDevice(Regs& r, const OpenFile& f, std::span<const uint8_t> bytes) {
    if (f.device->kind == DeviceKind::Printer && !bytes.empty()) {
      auto port = printers.find(f.device->port);
      if (port == printers.end() || !port->second || !port->second->write(bytes)) {
        return Outcome::critical(kDriveNotReady);
      }
    }
    if (f.device->kind == DeviceKind::Console) console.write(bytes);
    r.ax = static_cast<uint16_t>(bytes.size());
    return Outcome::done();
  }

  Outcome writeToFile(Regs& r, OpenFile& f, std::span<const uint8_t> bytes) {
    if (f.access == kReadAccess || f.writeRefused) return Outcome::error(kAccessDenied);
    if (bytes.empty()) {
      if (int e = f.host.resize(f.position)) return transferFailure(e, kWriteFault);
      r.ax = 0;
      return Outcome::done();
    }
    HostTransfer t = f.host.writeAt(f.position, bytes);
    // A full disk is a short count, as on DOS; other failures are errors.
    if (t.count == 0 && t.error && t.error != ENOSPC) return transferFailure(t.error, kWriteFault);
    f.position += static_cast<uint32_t>(t.count);
    r.ax = static_cast<uint16_t>(t.count);
    return Outcome::done();
  }

  Outcome writeFrom(Regs& r, OpenFile& f, FarPtr buffer, uint16_t count) {
    std::vector<uint8_t> bytes(roomAt(buffer, count));
    machine.memory().read(buffer.seg, buffer.off, bytes);
    return f.device ? writeToDevice(r, f, bytes) : writeToFile(r, f, bytes);
  }

  static Outcome seekIn(Regs& r, OpenFile& f, uint8_t method, int32_t offset) {
    if (method > 2) return Outcome::error(kInvalidFunction);
    if (!f.device) {
      int64_t base = method == 0 ? 0 : method == 1 ? f.position : static_cast<int64_t>(f.host.size());
      int64_t target = base + offset;
      if (target < 0) return Outcome::error(kSeekError);
      f.position = static_cast<uint32_t>(target);
    }
    r.ax = static_cast<uint16_t>(f.position);
    r.dx = static_cast<uint16_t>(f.position >> 16);
    return Outcome::done();
  }

  Outcome removeName(const DosName& name) const {
    if (name.device) return Outcome::error(kAccessDenied);
    HostName host = locate(name);
    if (uint16_t e = existingError(host)) return Outcome::error(e);
    if (!isRegularFile(host.path) || readOnlyOnHost(host.path)) return Outcome::error(kAccessDenied);
    std::error_code ec;
    fs::remove(host.path, ec);
    return ec ? Outcome::error(dosErrorFor(ec.value())) : Outcome::done();
  }

  Outcome getAttributes(Regs& r, const DosName& name) const {
    if (name.device) return Outcome::error(kAccessDenied);
    HostName host = locate(name);
    if (uint16_t e = existingError(host)) return Outcome::error(e);
    r.cx = isFolder(host.path) ? kDirectoryAttribute : 0;
    if (readOnlyOnHost(host.path)) r.cx |= kReadOnlyAttribute;
    r.ax = r.cx;
    return Outcome::done();
  }

  Outcome setAttributes(const DosName& name, uint16_t attributes) const {
    if (name.device || (attributes & (kVolumeAttribute | kDirectoryAttribute))) {
      return Outcome::error(kAccessDenied);
    }
    HostName host = locate(name);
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

  Outcome renameName(const DosName& from, const DosName& to) const {
    HostName old = locate(from);
    if (uint16_t e = existingError(old)) return Outcome::error(e);
    HostName target = locate(to);
    if (target.error) return Outcome::error(target.error);
    if (!old.validName || target.exists) return Outcome::error(kAccessDenied);
    if (!target.validName) return Outcome::error(kPathNotFound);
    std::error_code ec;
    fs::rename(old.path, target.path, ec);
    return ec ? Outcome::error(dosErrorFor(ec.value())) : Outcome::done();
  }

  // ---- directory search ----
  uint16_t searchFolderNumber(const fs::path& folder) {
    auto it = std::find(searchFolders.begin(), searchFolders.end(), folder);
    if (it != searchFolders.end()) return static_cast<uint16_t>(it - searchFolders.begin());
    searchFolders.push_back(folder);
    return static_cast<uint16_t>(searchFolders.size() - 1);
  }

  void putFound(FarPtr dta, const DirectoryEntry& entry) {
    Memory& m = machine.memory();
    m.write8(dta.seg, static_cast<uint16_t>(dta.off + kFoundAttributes), entry.attributes);
    m.write16(dta.seg, static_cast<uint16_t>(dta.off + kFoundTime), entry.time);
    m.write16(dta.seg, static_cast<uint16_t>(dta.off + kFoundDate), entry.date);
    m.write32(dta.seg, static_cast<uint16_t>(dta.off + kFoundSize), entry.size);
    std::string name = entry.displayName();
    for (uint16_t i = 0; i < kFoundNameSize; ++i) {
      uint8_t c = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
      m.write8(dta.seg, static_cast<uint16_t>(dta.off + kFoundName + i), c);
    }
  }

  // Finds the next entry the search state in the DTA asks for.
  Outcome continueSearch(FarPtr dta) {
    Memory& m = machine.memory();
    auto at = [&](uint16_t offset) { return static_cast<uint16_t>(dta.off + offset); };
    uint16_t number = m.read16(dta.seg, at(kSearchFolder));
    uint8_t wanted = m.read8(dta.seg, at(kSearchAttributes));
    if (number >= searchFolders.size() || wanted == kVolumeAttribute) return Outcome::error(kNoMoreFiles);
    const fs::path& folder = searchFolders[number];
    EntryName pattern;
    for (uint16_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(m.read8(dta.seg, at(kSearchTemplate + i)));
    const Drive* drive = driveOf(static_cast<char>('A' + m.read8(dta.seg, at(kSearchDrive)) - 1));
    std::vector<DirectoryEntry> entries = listFolder(folder, drive && drive->folder == folder);
    for (size_t i = m.read16(dta.seg, at(kSearchNextEntry)); i < entries.size(); ++i) {
      const DirectoryEntry& e = entries[i];
      if ((e.attributes & kDirectoryAttribute) && !(wanted & kDirectoryAttribute)) continue;
      if (!matches(pattern, e.name)) continue;
      m.write16(dta.seg, at(kSearchNextEntry), static_cast<uint16_t>(i + 1));
      putFound(dta, e);
      return Outcome::done();
    }
    return Outcome::error(kNoMoreFiles);
  }

  // Writes a new search's state to the DTA and finds its first entry.
  Outcome startSearch(const DosName& name, uint8_t wanted, FarPtr dta) {
    if (name.device) return Outcome::error(kNoMoreFiles);
    DosName folderName = name;
    folderName.components.back() = std::string(1, '.');
    HostName folder = locate(folderName);
    if (folder.error) return Outcome::error(folder.error);
    Memory& m = machine.memory();
    m.fill(dta.seg, dta.off, kSearchStateSize, 0);
    m.write8(dta.seg, static_cast<uint16_t>(dta.off + kSearchDrive), static_cast<uint8_t>(name.drive - 'A' + 1));
    EntryName pattern = searchTemplate(name.components.back());
    for (uint16_t i = 0; i < pattern.size(); ++i) {
      m.write8(dta.seg, static_cast<uint16_t>(dta.off + kSearchTemplate + i), static_cast<uint8_t>(pattern[i]));
    }
    m.write8(dta.seg, static_cast<uint16_t>(dta.off + kSearchAttributes), wanted);
    m.write16(dta.seg, static_cast<uint16_t>(dta.off + kSearchFolder), searchFolderNumber(folder.path));
    return continueSearch(dta);
  }
};

FileSystem::FileSystem(Machine& machine, ConsoleDevice console)
    : state_(std::make_unique<State>(machine, std::move(console))) {}
FileSystem::~FileSystem() = default;

void FileSystem::mount(char drive, const std::filesystem::path& hostFolder) {
  char letter = dosUpper(std::string(1, drive))[0];
  if (letter >= 'A' && letter <= 'Z') state_->drives[letter] = Drive{hostFolder};
}

char FileSystem::defaultDrive() const { return state_->defaultDrive; }

void FileSystem::setDefaultDrive(char drive) {
  char letter = dosUpper(std::string(1, drive))[0];
  if (state_->driveOf(letter)) state_->defaultDrive = letter;
}

int FileSystem::driveCount() const { return 26; }

void FileSystem::setDriveState(char drive, DriveState driveState) {
  auto it = state_->drives.find(dosUpper(std::string(1, drive))[0]);
  if (it != state_->drives.end()) it->second.state = driveState;
}

void FileSystem::injectFault(const Fault& fault) { state_->faults.push_back(fault); }

void FileSystem::setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port) {
  std::optional<DeviceName> name = deviceNamed(device);
  if (name && name->kind == DeviceKind::Printer) state_->printers[name->port] = std::move(port);
}

void FileSystem::create(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint16_t attributes = r.cx;
  s.byName(r, kCreating, [&](const DosName& name) { return s.createName(r, psp, name, attributes); });
}

void FileSystem::open(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t access = r.al() & 0x07;  // the sharing and inheritance bits are not kept
  if (access > kReadWriteAccess) return s.fail(r, kInvalidAccessCode);
  s.byName(r, kOpening, [&](const DosName& name) { return s.openName(r, psp, name, access); });
}

void FileSystem::close(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint16_t handle = r.bx;
  s.byHandle(r, psp, kClosing, [&](OpenFile&) {
    s.release(psp, handle);
    return Outcome::done();
  });
}

void FileSystem::read(Regs& r, uint16_t psp) {
  State& s = *state_;
  FarPtr buffer{r.dx, r.ds};
  uint16_t count = r.cx;
  s.byHandle(r, psp, kReading, [&](OpenFile& f) { return s.readFrom(r, f, buffer, count); });
}

void FileSystem::write(Regs& r, uint16_t psp) {
  State& s = *state_;
  FarPtr buffer{r.dx, r.ds};
  uint16_t count = r.cx;
  s.byHandle(r, psp, kWriting, [&](OpenFile& f) { return s.writeFrom(r, f, buffer, count); });
}

void FileSystem::remove(Regs& r, uint16_t) {
  State& s = *state_;
  s.byName(r, kRemoving, [&](const DosName& name) { return s.removeName(name); });
}

void FileSystem::seek(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t method = r.al();
  auto offset = static_cast<int32_t>(uint32_t{r.cx} << 16 | r.dx);
  s.byHandle(r, psp, kSeeking, [&](OpenFile& f) { return State::seekIn(r, f, method, offset); });
}

void FileSystem::attributes(Regs& r, uint16_t) {
  State& s = *state_;
  uint8_t sub = r.al();
  uint16_t wanted = r.cx;
  if (sub > 1) return s.fail(r, kInvalidFunction);
  if (sub == 0) return s.byName(r, kInspecting, [&](const DosName& name) { return s.getAttributes(r, name); });
  s.byName(r, kChanging, [&](const DosName& name) { return s.setAttributes(name, wanted); });
}

void FileSystem::rename(Regs& r, uint16_t) {
  State& s = *state_;
  DosName from = parseDosName(s.readName({r.dx, r.ds}), s.defaultDrive);
  DosName to = parseDosName(s.readName({r.di, r.es}), s.defaultDrive);
  if (from.error || to.error) return s.fail(r, from.error ? from.error : to.error);
  if (from.device || to.device) return s.fail(r, kAccessDenied);
  if (from.drive != to.drive) return s.fail(r, kNotSameDevice);
  s.perform(r, State::targetOf(from), kChanging, [&] { return s.renameName(from, to); });
}

void FileSystem::extendedError(Regs& r) {
  const ExtendedError& e = state_->lastError;
  r.ax = e.code;
  r.setBh(e.errorClass);
  r.setBl(e.action);
  r.setCh(e.locus);
}

void FileSystem::findFirst(Regs& r, FarPtr dta) {
  State& s = *state_;
  uint8_t wanted = r.cl();
  s.byName(r, kInspecting, [&](const DosName& name) { return s.startSearch(name, wanted, dta); });
}

void FileSystem::findNext(Regs& r, FarPtr dta) {
  State& s = *state_;
  uint8_t drive = s.machine.memory().read8(dta.seg, static_cast<uint16_t>(dta.off + kSearchDrive));
  if (drive < 1 || drive > kDriveLetters) return s.fail(r, kNoMoreFiles);
  Target target{static_cast<char>('A' + drive - 1), "", false};
  s.perform(r, target, kInspecting, [&] { return s.continueSearch(dta); });
}

void FileSystem::prepareHandles(uint16_t psp) {
  static constexpr std::array<const char*, 5> kStandardDevices{"CON", "CON", "CON", "AUX", "PRN"};
  State& s = *state_;
  s.machine.memory().fill(psp, kHandleTable, kHandlesPerProgram, kUnusedHandle);
  for (uint16_t handle = 0; handle < kStandardDevices.size(); ++handle) {
    std::optional<uint8_t> entry = s.standardEntry(kStandardDevices[handle]);
    if (!entry) continue;
    ++s.files[*entry]->references;
    s.setEntry(psp, handle, *entry);
  }
}

void FileSystem::closeAll(uint16_t psp) {
  State& s = *state_;
  for (uint16_t handle = 0; handle < kHandlesPerProgram; ++handle) {
    if (s.fileOf(psp, handle)) s.release(psp, handle);
    s.setEntry(psp, handle, kUnusedHandle);
  }
}

int FileSystem::openFiles() const {
  const auto& files = state_->files;
  return static_cast<int>(std::count_if(files.begin(), files.end(), [](const auto& f) { return f && !f->device; }));
}

}  // namespace pc
