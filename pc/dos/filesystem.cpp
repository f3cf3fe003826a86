// The file functions as INT 21h calls them: each reads its name or handle
// from the registers and runs its operation through the retry loop.
#include "pc/dos/filesystem.hpp"

#include <algorithm>
#include <cstdio>

#include "pc/bios/data_area.hpp"
#include "pc/dos/arena.hpp"
#include "pc/dos/character_devices.hpp"
#include "pc/dos/critical_errors.hpp"
#include "pc/dos/directory_search.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_errors.hpp"
#include "pc/dos/file_operations.hpp"
#include "pc/dos/file_stamp.hpp"
#include "pc/dos/folder_operations.hpp"
#include "pc/dos/file_transfers.hpp"
#include "pc/dos/handle_table.hpp"

namespace pc {

namespace {

constexpr size_t kLongestName = 128;
constexpr int kTemporaryNameTries = 0x100;

// A temporary file's name: eight hex digits.
std::string temporaryName(uint32_t serial) {
  char name[9];
  std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(serial));
  return name;
}

Target targetOf(const DosName& name) { return {name.drive, name.fileName(), name.device.has_value()}; }
Target targetOf(const OpenFile& file) { return {file.drive, file.name, file.device.has_value()}; }

// Subfunctions of 44h in AL.
constexpr uint8_t kDeviceInformation = 0x00;
constexpr uint8_t kSetDeviceInformation = 0x01;
constexpr uint8_t kInputStatus = 0x06;
constexpr uint8_t kOutputStatus = 0x07;
constexpr uint8_t kRemovable = 0x08;
constexpr uint8_t kRemoteDrive = 0x09;
constexpr uint8_t kLogicalDrive = 0x0E;
constexpr uint16_t kBinaryBit = 0x20;
constexpr uint8_t kReady = 0xFF;

// The device information word of a character device: bit 7 (a device), bit 6
// (no end of file on input), and the console's input and output bits (0, 1)
// and the null device's bit (2).
uint16_t DeviceInformation(DeviceKind kind) {
  // The console's word comes to 80D3h and the null device's to 80C4h; a printer gets 80C0h.
  constexpr uint16_t kCharacterDevice = 0x80C0;
  if (kind == DeviceKind::Console) return kCharacterDevice | 0x13;
  if (kind == DeviceKind::Null) return kCharacterDevice | 0x04;
  return kCharacterDevice;
}

}  // namespace

struct FileSystem::State {
  Machine& machine;
  Drives drives;
  CriticalErrors calls{machine, drives};
  HandleTable handles{machine.memory()};
  CharacterDevices devices;
  FileOperations operations{drives, handles};
  FolderOperations folders{drives};
  FileTransfers transfers{machine, devices};
  DirectorySearch search{machine.memory(), drives};

  std::function<bool()> keyReady;

  State(Machine& m, ConsoleDevice console) : machine(m), devices(console), keyReady(console.keyReady) {}

  std::string readName(FarPtr at) const {
    std::string text;
    for (uint16_t i = 0; i <= kLongestName; ++i) {
      // The offset wraps within the segment: the byte after FFFFh is read from 0000h of the same
      // segment.
      uint8_t c = machine.memory().read8(at.seg, static_cast<uint16_t>(at.off + i));
      if (c == 0) break;
      text += static_cast<char>(c);
    }
    return text;
  }

  DosName nameAt(FarPtr at) const { return parseDosName(readName(at), drives.defaultDrive()); }

  void byName(Regs& r, FarPtr at, const Usage& u, FunctionRef<Outcome(const DosName&)> action) {
    DosName name = nameAt(at);
    if (name.error) return calls.fail(r, name.error);
    calls.perform(r, targetOf(name), u, [&] { return action(name); });
  }

  // Every function that opens or creates a file by name comes here; what
  // was done counts when carry is clear.
  OpenAction openNamed(Regs& r, uint16_t psp, FarPtr at, const OpenRequest& request) {
    if (request.changesDrive()) transfers.noteChange();
    OpenAction taken = OpenAction::Opened;
    byName(r, at, request.changesDrive() ? kCreating : kOpening,
           [&](const DosName& name) { return operations.open(r, psp, name, request, taken); });
    return taken;
  }

  void writeText(FarPtr at, const std::string& text) {
    for (char c : text) machine.memory().write8(at.seg, at.off++, static_cast<uint8_t>(c));
    machine.memory().write8(at.seg, at.off, 0);
  }

  void byHandle(Regs& r, uint16_t psp, const Usage& u, FunctionRef<Outcome(OpenFile&)> action) {
    // The handle number is kept apart from BX so that each attempt looks up the same handle. The
    // first lookup only supplies the target for faults and INT 24h; the pointer used by the action
    // is fetched again inside the attempt.
    uint16_t handle = r.bx;
    OpenFile* file = handles.fileOf(psp, handle);
    if (!file) return calls.fail(r, kInvalidHandle);
    calls.perform(r, targetOf(*file), u, [&] {
      OpenFile* f = handles.fileOf(psp, handle);  // INT 24h may have closed it
      return f ? action(*f) : Outcome::error(kInvalidHandle);
    });
  }

  // When no handle opened by name is left on a printer, what it printed is one job.
  void release(uint16_t psp, uint16_t handle) {
    std::optional<OpenFile> last = handles.release(psp, handle);
    if (!last || !last->device || last->device->kind != DeviceKind::Printer) return;
    // The question comes after the release, so the handle just closed no longer counts as using
    // the port.
    if (!handles.printerInUse(last->device->port)) devices.endPrintJob(last->device->port);
  }
};

FileSystem::FileSystem(Machine& machine, ConsoleDevice console)
    : state_(std::make_unique<State>(machine, std::move(console))) {}
// Defined here because destroying the unique_ptr needs the complete State type.
FileSystem::~FileSystem() = default;

int FileSystem::mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access) {
  return state_->drives.mount(drive, hostFolder, access);
}
char FileSystem::defaultDrive() const { return state_->drives.defaultDrive(); }
bool FileSystem::hasDrive(char letter) const { return state_->drives.find(letter) != nullptr; }
void FileSystem::setDefaultDrive(char drive) { state_->drives.setDefaultDrive(drive); }
int FileSystem::driveCount() const { return 26; }
void FileSystem::setDriveState(char drive, DriveState driveState) { state_->drives.setState(drive, driveState); }
void FileSystem::injectFault(const Fault& fault) { state_->calls.injectFault(fault); }

void FileSystem::setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port) {
  std::optional<DeviceName> name = deviceNamed(device);
  // A name that is not a printer's is ignored without an error.
  if (name && name->kind == DeviceKind::Printer) state_->devices.setPrinter(name->port, std::move(port));
}

// 3Ch: CX the attributes; a file that is there is emptied.
void FileSystem::create(Regs& r, uint16_t psp) {
  state_->openNamed(r, psp, {r.dx, r.ds}, {kReadWriteAccess, IfExists::Replace, IfMissing::Create, r.cx});
}

// 3Dh: AL the access code.
void FileSystem::open(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t access = r.al() & kAccessCodeBits;
  if (access > kReadWriteAccess) return s.calls.fail(r, kInvalidAccessCode);
  s.openNamed(r, psp, {r.dx, r.ds}, {access, IfExists::Open, IfMissing::Fail, 0});
}

// 5Ah: DS:DX a folder's path, CX the attributes. The new file's name, eight
// hex digits from the tick count, is written after the path (and a "\" the
// path lacks), so that DS:DX names the file.
void FileSystem::createTemporary(Regs& r, uint16_t psp) {
  State& s = *state_;
  FarPtr path{r.dx, r.ds};
  std::string folder = s.readName(path);
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':') folder += '\\';
  OpenRequest request{kReadWriteAccess, IfExists::Fail, IfMissing::Create, r.cx};
  uint32_t serial = s.machine.memory().read32(kBiosDataSegment, bda::kTicks);
  for (int tries = 0; tries < kTemporaryNameTries; ++tries, ++serial) {
    s.writeText(path, folder + temporaryName(serial));
    s.openNamed(r, psp, path, request);
    if (!r.carry || r.ax != kFileExists) return;
  }
}

// 5Bh: as 3Ch, but a file that is there is kept and the call fails.
void FileSystem::createNew(Regs& r, uint16_t psp) {
  state_->openNamed(r, psp, {r.dx, r.ds}, {kReadWriteAccess, IfExists::Fail, IfMissing::Create, r.cx});
}

// 6Ch: DS:SI the name, BL the access code (BH's flags are not kept), CX the
// attributes of a file created, DL what to do: bits 0-3 with a file that is
// there, bits 4-7 with one that is not. CX tells what was done.
void FileSystem::extendedOpen(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t access = r.bl() & kAccessCodeBits;
  uint8_t ifExists = r.dl() & 0x0F;
  uint8_t ifMissing = r.dl() >> 4;
  if (ifExists > static_cast<uint8_t>(IfExists::Replace) || ifMissing > static_cast<uint8_t>(IfMissing::Create)) {
    return s.calls.fail(r, kInvalidFunction);
  }
  if (access > kReadWriteAccess) return s.calls.fail(r, kInvalidAccessCode);
  OpenRequest request{access, static_cast<IfExists>(ifExists), static_cast<IfMissing>(ifMissing), r.cx};
  OpenAction taken = s.openNamed(r, psp, {r.si, r.ds}, request);
  if (!r.carry) r.cx = static_cast<uint16_t>(taken);
}

void FileSystem::close(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint16_t handle = r.bx;
  s.byHandle(r, psp, kClosing, [&](OpenFile&) {
    // Releasing is part of the attempt, so the handle stays open if the operation ends without the
    // attempt being run.
    s.release(psp, handle);
    return Outcome::done();
  });
}

void FileSystem::duplicateHandle(Regs& r, uint16_t psp) {
  State& s = *state_;
  if (!s.handles.fileOf(psp, r.bx)) return s.calls.fail(r, kInvalidHandle);
  std::optional<uint16_t> copy = s.handles.duplicate(psp, r.bx);
  if (!copy) return s.calls.fail(r, kTooManyOpenFiles);
  r.ax = *copy;
  r.carry = false;
}

void FileSystem::forceDuplicateHandle(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint16_t target = r.cx;
  if (!s.handles.fileOf(psp, r.bx) || target >= s.handles.count(psp)) return s.calls.fail(r, kInvalidHandle);
  r.carry = false;
  if (target == r.bx) return;
  if (s.handles.fileOf(psp, target)) s.release(psp, target);
  s.handles.share(psp, r.bx, target);
}

void FileSystem::setHandleCount(Regs& r, uint16_t psp, Arena& arena) {
  State& s = *state_;
  uint16_t wanted = std::max(r.bx, kHandlesPerProgram);
  if (s.handles.inUseFrom(psp, wanted)) return s.calls.fail(r, kTooManyOpenFiles);
  FarPtr to = HandleTable::ownTable(psp);
  if (wanted > kHandlesPerProgram) {
    uint16_t block = 0, largest = 0;
    if (uint16_t e = arena.allocate(static_cast<uint16_t>((wanted + 15) / 16), psp, block, largest)) {
      return s.calls.fail(r, e);
    }
    to = FarPtr{0, block};
  }
  FarPtr from = s.handles.moveTable(psp, to, wanted);
  // The block an earlier 67h gave, never another of the program's own.
  if (from != to && from.off == 0 && from.seg != psp && arena.owns(from.seg, psp)) arena.release(from.seg);
  r.carry = false;
}

// Every write has reached the host file when the call returns, so there is
// nothing left to commit: only the handle is checked.
void FileSystem::commit(Regs& r, uint16_t psp) {
  state_->byHandle(r, psp, kAsking, [](OpenFile&) { return Outcome::done(); });
}

void FileSystem::read(Regs& r, uint16_t psp) {
  State& s = *state_;
  // Buffer and count are taken from the registers before the loop starts, so a retry reads into
  // the same place.
  FarPtr buffer{r.dx, r.ds};
  uint16_t count = r.cx;
  s.byHandle(r, psp, kReading, [&](OpenFile& f) { return s.transfers.read(r, f, buffer, count); });
}

void FileSystem::write(Regs& r, uint16_t psp) {
  State& s = *state_;
  FarPtr buffer{r.dx, r.ds};
  uint16_t count = r.cx;
  s.byHandle(r, psp, kWriting, [&](OpenFile& f) { return s.transfers.write(r, f, buffer, count); });
}

void FileSystem::remove(Regs& r, uint16_t) {
  State& s = *state_;
  s.transfers.noteChange();
  s.byName(r, {r.dx, r.ds}, kRemoving, [&](const DosName& name) { return s.operations.remove(name); });
}

void FileSystem::seek(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t method = r.al();
  // CX:DX is one signed 32-bit distance: FFFFh:FFFEh means two bytes back. Widening CX to unsigned
  // first keeps its top bit out of a signed shift.
  auto offset = static_cast<int32_t>(uint32_t{r.cx} << 16 | r.dx);
  s.byHandle(r, psp, kSeeking, [&](OpenFile& f) { return s.transfers.seek(r, f, method, offset); });
}

void FileSystem::attributes(Regs& r, uint16_t) {
  State& s = *state_;
  uint8_t sub = r.al();
  uint16_t wanted = r.cx;
  if (sub > 1) return s.calls.fail(r, kInvalidFunction);
  if (sub == 0) {
    return s.byName(r, {r.dx, r.ds}, kInspecting,
                    [&](const DosName& name) { return s.operations.getAttributes(r, name); });
  }
  s.transfers.noteChange();
  s.byName(r, {r.dx, r.ds}, kChanging, [&](const DosName& name) { return s.operations.setAttributes(name, wanted); });
}

void FileSystem::rename(Regs& r, uint16_t) {
  State& s = *state_;
  DosName from = s.nameAt({r.dx, r.ds});
  DosName to = s.nameAt({r.di, r.es});
  // When both names are bad, the old name's error is the one reported.
  if (from.error || to.error) return s.calls.fail(r, from.error ? from.error : to.error);
  if (from.device || to.device) return s.calls.fail(r, kAccessDenied);
  // The operation renames within a single drive root, so names on different drives must be stopped
  // here.
  if (from.drive != to.drive) return s.calls.fail(r, kNotSameDevice);
  s.transfers.noteChange();
  // Faults are matched, and INT 24h is informed, by the old name alone.
  s.calls.perform(r, targetOf(from), kChanging, [&] { return s.operations.rename(from, to); });
}

void FileSystem::extendedError(Regs& r) {
  const ExtendedError& e = state_->calls.lastError();
  // CL and the carry flag are left as the program had them.
  r.ax = e.code;
  r.setBh(e.errorClass);
  r.setBl(e.action);
  r.setCh(e.locus);
}

void FileSystem::findFirst(Regs& r, FarPtr dta) {
  State& s = *state_;
  uint8_t wanted = r.cl();
  s.byName(r, {r.dx, r.ds}, kInspecting, [&](const DosName& name) { return s.search.start(name, wanted, dta); });
}

void FileSystem::findNext(Regs& r, FarPtr dta) {
  State& s = *state_;
  // A search is continued by its DTA alone; an address that holds none reports that there are no
  // more files.
  std::optional<char> drive = s.search.driveOf(dta);
  if (!drive) return s.calls.fail(r, kNoMoreFiles);
  // Just the drive is known at this point, so the target has an empty name.
  s.calls.perform(r, Target{*drive, "", false}, kInspecting, [&] { return s.search.resume(dta); });
}

bool FileSystem::outputIsConsole(uint16_t psp) {
  const OpenFile* output = state_->handles.fileOf(psp, 1);
  return !output || (output->device && output->device->kind == DeviceKind::Console);
}

void FileSystem::prepareHandles(uint16_t psp, uint16_t parent) {
  if (parent == psp)
    state_->handles.prepare(psp);
  else
    state_->handles.inherit(psp, parent);
}

void FileSystem::ioctl(Regs& r, uint16_t psp) {
  State& s = *state_;
  switch (r.al()) {
    case kDeviceInformation:
    case kSetDeviceInformation:
    case kInputStatus:
    case kOutputStatus: break;
    case kRemovable:
    case kRemoteDrive:
    case kLogicalDrive: return driveControl(r);
    default: return s.calls.fail(r, kInvalidFunction);
  }
  uint8_t sub = r.al();
  uint16_t wanted = r.dx;
  s.byHandle(r, psp, kAsking, [&](OpenFile& f) {
    switch (sub) {
      case kDeviceInformation:
        r.dx = f.device ? static_cast<uint16_t>(DeviceInformation(f.device->kind) | (f.binary ? kBinaryBit : 0))
                        : static_cast<uint16_t>(f.drive - 'A');
        return Outcome::done();
      case kSetDeviceInformation:
        // The word must be a device's, as 00h gave it (bit 7 set, DH 0).
        if (!f.device || (wanted & 0xFF00) || !(wanted & 0x80)) return Outcome::error(kInvalidFunction);
        f.binary = wanted & kBinaryBit;
        return Outcome::done();
      case kInputStatus: r.setAl(inputReady(f) ? kReady : 0); return Outcome::done();
      default: r.setAl(kReady); return Outcome::done();
    }
  });
}

// 44h AL 06h: a file is ready until its end; the console while a key waits;
// the null device never; other devices always.
bool FileSystem::inputReady(const OpenFile& f) const {
  // The size is asked of the host at each call, so a file that has grown becomes ready again. A
  // position at or past the end is not ready.
  if (!f.device) return f.position < f.host.size();
  // Without a key callback the console counts as having no key waiting.
  if (f.device->kind == DeviceKind::Console) return state_->keyReady && state_->keyReady();
  return f.device->kind != DeviceKind::Null;
}

// 44h AL 08h, 09h and 0Eh: every drive is a fixed, local one with a single
// letter. A local drive's attributes (09h) tell of open and close and of
// 32-bit sector numbers; bit 12 would mark a drive on the network.
void FileSystem::driveControl(Regs& r) {
  constexpr uint16_t kLocalDriveAttributes = 0x0802;
  State& s = *state_;
  char letter = r.bl() == 0 ? defaultDrive() : static_cast<char>('A' + r.bl() - 1);
  if (r.bl() > 26 || !s.drives.find(letter)) return s.calls.fail(r, kInvalidDrive);
  switch (r.al()) {
    case kRemovable: r.ax = 1; break;
    case kRemoteDrive: r.dx = kLocalDriveAttributes; break;
    default: r.setAl(0); break;
  }
  r.carry = false;
}

void FileSystem::makeFolder(Regs& r, uint16_t) {
  State& s = *state_;
  s.transfers.noteChange();
  s.byName(r, {r.dx, r.ds}, kChanging, [&](const DosName& name) { return s.folders.make(name); });
}

void FileSystem::removeFolder(Regs& r, uint16_t) {
  State& s = *state_;
  s.transfers.noteChange();
  s.byName(r, {r.dx, r.ds}, kChanging, [&](const DosName& name) { return s.folders.remove(name); });
}

void FileSystem::changeFolder(Regs& r, uint16_t) {
  State& s = *state_;
  s.byName(r, {r.dx, r.ds}, kInspecting, [&](const DosName& name) { return s.folders.change(name); });
}

std::string FileSystem::currentFolder(char drive) const { return state_->folders.current(drive); }

void FileSystem::fileTime(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t sub = r.al();
  if (sub > 1) return s.calls.fail(r, kInvalidFunction);
  FileStamp wanted{r.cx, r.dx};
  s.byHandle(r, psp, sub == 0 ? kAsking : kChanging, [&](OpenFile& f) {
    if (f.device) {
      // Devices have no stamp: asking gives zeros, and setting succeeds without effect.
      if (sub == 0) r.cx = r.dx = 0;
      return Outcome::done();
    }
    struct stat st {};
    if (sub == 0) {
      if (int e = f.host.status(st)) return Outcome::error(dosErrorFor(e));
      FileStamp stamp = stampOf(st.st_mtime);
      r.cx = stamp.time;
      r.dx = stamp.date;
      return Outcome::done();
    }
    time_t seconds = 0;
    const Drive* drive = s.drives.find(f.drive);
    // Setting the time needs a handle that could write the file. These refusals come before the
    // stamp is examined, so a bad stamp on a read-only handle reports access denied, not an
    // invalid function.
    if (!drive || drive->readOnly || f.writeRefused || f.access == kReadAccess) return Outcome::error(kAccessDenied);
    if (!hostTimeOf(wanted, seconds)) return Outcome::error(kInvalidFunction);
    int e = f.host.setModificationTime(seconds);
    return e ? Outcome::error(dosErrorFor(e)) : Outcome::done();
  });
}

void FileSystem::closeAll(uint16_t psp) {
  State& s = *state_;
  for (uint16_t handle = 0, n = s.handles.count(psp); handle < n; ++handle) {
    if (s.handles.fileOf(psp, handle)) s.release(psp, handle);
  }
  s.handles.clear(psp);
}

int FileSystem::openFiles() const { return state_->handles.openFiles(); }

}  // namespace pc
