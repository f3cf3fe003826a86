#include "pc/dos/filesystem.hpp"

namespace pc {

struct FileSystem::State {
  Machine& machine;
  ConsoleDevice console;
  char defaultDrive = 'C';
};

FileSystem::FileSystem(Machine& machine, ConsoleDevice console)
    : state_(std::make_unique<State>(State{machine, std::move(console)})) {}
FileSystem::~FileSystem() = default;

namespace {
void unsupported(Regs& r) {
  r.ax = 1;
  r.carry = true;
}
}  // namespace

void FileSystem::mount(char, const std::filesystem::path&) {}
char FileSystem::defaultDrive() const { return state_->defaultDrive; }
void FileSystem::setDefaultDrive(char drive) { state_->defaultDrive = drive; }
int FileSystem::driveCount() const { return 26; }
void FileSystem::setDriveState(char, DriveState) {}
void FileSystem::injectFault(const Fault&) {}
void FileSystem::setPrinter(const std::string&, std::shared_ptr<PrinterPort>) {}
void FileSystem::create(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::open(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::close(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::read(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::write(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::remove(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::seek(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::attributes(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::rename(Regs& r, uint16_t) { unsupported(r); }
void FileSystem::extendedError(Regs& r) { r.ax = 0; }
void FileSystem::prepareHandles(uint16_t) {}
void FileSystem::closeAll(uint16_t) {}
int FileSystem::openFiles() const { return 0; }

}  // namespace pc
