// The file functions as INT 21h calls them: each reads its name or handle
// from the registers and runs its operation through the retry loop.
#include "pc/dos/filesystem.hpp"

#include "pc/dos/character_devices.hpp"
#include "pc/dos/critical_errors.hpp"
#include "pc/dos/directory_search.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_errors.hpp"
#include "pc/dos/file_operations.hpp"
#include "pc/dos/file_transfers.hpp"
#include "pc/dos/handle_table.hpp"

namespace pc {

namespace {

constexpr size_t kLongestName = 128;

Target targetOf(const DosName& name) { return {name.drive, name.fileName(), name.device.has_value()}; }
Target targetOf(const OpenFile& file) { return {file.drive, file.name, file.device.has_value()}; }

constexpr uint8_t kDeviceInformation = 0x00;  // the subfunction of 44h in AL

// The device information word of a character device: bit 7 (a device), bit 6
// (no end of file on input), and the console's input and output bits (0, 1)
// and the null device's bit (2).
uint16_t DeviceInformation(DeviceKind kind) {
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
  FileTransfers transfers{machine, devices};
  DirectorySearch search{machine.memory(), drives};

  State(Machine& m, ConsoleDevice console) : machine(m), devices(std::move(console)) {}

  std::string readName(FarPtr at) const {
    std::string text;
    for (uint16_t i = 0; i <= kLongestName; ++i) {
      uint8_t c = machine.memory().read8(at.seg, static_cast<uint16_t>(at.off + i));
      if (c == 0) break;
      text += static_cast<char>(c);
    }
    return text;
  }

  DosName nameAt(FarPtr at) const { return parseDosName(readName(at), drives.defaultDrive()); }

  void byName(Regs& r, const Usage& u, const std::function<Outcome(const DosName&)>& action) {
    DosName name = nameAt({r.dx, r.ds});
    if (name.error) return calls.fail(r, name.error);
    calls.perform(r, targetOf(name), u, [&] { return action(name); });
  }

  void byHandle(Regs& r, uint16_t psp, const Usage& u, const std::function<Outcome(OpenFile&)>& action) {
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
    if (!handles.printerInUse(last->device->port)) devices.endPrintJob(last->device->port);
  }
};

FileSystem::FileSystem(Machine& machine, ConsoleDevice console)
    : state_(std::make_unique<State>(machine, std::move(console))) {}
FileSystem::~FileSystem() = default;

int FileSystem::mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access) {
  return state_->drives.mount(drive, hostFolder, access);
}
char FileSystem::defaultDrive() const { return state_->drives.defaultDrive(); }
void FileSystem::setDefaultDrive(char drive) { state_->drives.setDefaultDrive(drive); }
int FileSystem::driveCount() const { return 26; }
void FileSystem::setDriveState(char drive, DriveState driveState) { state_->drives.setState(drive, driveState); }
void FileSystem::injectFault(const Fault& fault) { state_->calls.injectFault(fault); }

void FileSystem::setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port) {
  std::optional<DeviceName> name = deviceNamed(device);
  if (name && name->kind == DeviceKind::Printer) state_->devices.setPrinter(name->port, std::move(port));
}

void FileSystem::create(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint16_t attributes = r.cx;
  s.transfers.noteChange();
  s.byName(r, kCreating, [&](const DosName& name) { return s.operations.create(r, psp, name, attributes); });
}

void FileSystem::open(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t access = r.al() & 0x07;  // the sharing and inheritance bits are not kept
  if (access > kReadWriteAccess) return s.calls.fail(r, kInvalidAccessCode);
  s.byName(r, kOpening, [&](const DosName& name) { return s.operations.open(r, psp, name, access); });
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
  s.byName(r, kRemoving, [&](const DosName& name) { return s.operations.remove(name); });
}

void FileSystem::seek(Regs& r, uint16_t psp) {
  State& s = *state_;
  uint8_t method = r.al();
  auto offset = static_cast<int32_t>(uint32_t{r.cx} << 16 | r.dx);
  s.byHandle(r, psp, kSeeking, [&](OpenFile& f) { return s.transfers.seek(r, f, method, offset); });
}

void FileSystem::attributes(Regs& r, uint16_t) {
  State& s = *state_;
  uint8_t sub = r.al();
  uint16_t wanted = r.cx;
  if (sub > 1) return s.calls.fail(r, kInvalidFunction);
  if (sub == 0) {
    return s.byName(r, kInspecting, [&](const DosName& name) { return s.operations.getAttributes(r, name); });
  }
  s.transfers.noteChange();
  s.byName(r, kChanging, [&](const DosName& name) { return s.operations.setAttributes(name, wanted); });
}

void FileSystem::rename(Regs& r, uint16_t) {
  State& s = *state_;
  DosName from = s.nameAt({r.dx, r.ds});
  DosName to = s.nameAt({r.di, r.es});
  if (from.error || to.error) return s.calls.fail(r, from.error ? from.error : to.error);
  if (from.device || to.device) return s.calls.fail(r, kAccessDenied);
  if (from.drive != to.drive) return s.calls.fail(r, kNotSameDevice);
  s.transfers.noteChange();
  s.calls.perform(r, targetOf(from), kChanging, [&] { return s.operations.rename(from, to); });
}

void FileSystem::extendedError(Regs& r) {
  const ExtendedError& e = state_->calls.lastError();
  r.ax = e.code;
  r.setBh(e.errorClass);
  r.setBl(e.action);
  r.setCh(e.locus);
}

void FileSystem::findFirst(Regs& r, FarPtr dta) {
  State& s = *state_;
  uint8_t wanted = r.cl();
  s.byName(r, kInspecting, [&](const DosName& name) { return s.search.start(name, wanted, dta); });
}

void FileSystem::findNext(Regs& r, FarPtr dta) {
  State& s = *state_;
  std::optional<char> drive = s.search.driveOf(dta);
  if (!drive) return s.calls.fail(r, kNoMoreFiles);
  s.calls.perform(r, Target{*drive, "", false}, kInspecting, [&] { return s.search.resume(dta); });
}

void FileSystem::prepareHandles(uint16_t psp) { state_->handles.prepare(psp); }

void FileSystem::ioctl(Regs& r, uint16_t psp) {
  State& s = *state_;
  if (r.al() != kDeviceInformation) return s.calls.fail(r, kInvalidFunction);
  s.byHandle(r, psp, kAsking, [&](OpenFile& f) {
    r.dx = f.device ? DeviceInformation(f.device->kind) : static_cast<uint16_t>(f.drive - 'A');
    return Outcome::done();
  });
}

void FileSystem::closeAll(uint16_t psp) {
  State& s = *state_;
  for (uint16_t handle = 0; handle < kHandlesPerProgram; ++handle) {
    if (s.handles.fileOf(psp, handle)) s.release(psp, handle);
  }
  s.handles.clear(psp);
}

int FileSystem::openFiles() const { return state_->handles.openFiles(); }

}  // namespace pc
