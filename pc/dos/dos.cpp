/*
 * Passes the public Dos calls on to the parts of one Kernel: drives, faults and printers to its
 * files, program runs to its processes, captured text to its console. That kernel sits behind
 * state_, so dos.hpp needs no kernel header. install is the step that puts the DOS data, the
 * memory arena and the interrupt vectors into the machine's memory.
 */
#include "pc/dos/dos.hpp"

#include <utility>

#include "pc/dos/country.hpp"
#include "pc/dos/dosdata.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

// Deriving from Kernel, with its constructors, lets *state_ go wherever a Kernel& is wanted, as in
// placeDosVectors.
struct Dos::State : Kernel {
  using Kernel::Kernel;
};

Dos::Dos(Machine& machine) : state_(std::make_unique<State>(machine)) {}
// Defined here, where State is complete: unique_ptr cannot delete a type that is only declared.
Dos::~Dos() = default;

void Dos::install() {
  Memory& m = state_->machine.memory();
  m.write8(kDosSegment, dosdata::kInDos, 0);
  // The word at 0026h gets 0200h, the segment the arena is built from on the next line; the two
  // must agree for a program that walks the memory blocks from here.
  m.write16(kDosSegment, dosdata::kListOfLists - 2, dosdata::kArenaStart);
  state_->arena.build(dosdata::kArenaStart, dosdata::kArenaEnd);
  placeCaseMap(m);
  placeDosVectors(*state_);
}

int Dos::mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access) {
  return state_->files.mount(drive, hostFolder, access);
}
void Dos::setDefaultDrive(char drive) { state_->files.setDefaultDrive(drive); }
void Dos::setDriveState(char drive, DriveState state) { state_->files.setDriveState(drive, state); }
void Dos::injectFault(const Fault& fault) { state_->files.injectFault(fault); }
void Dos::setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port) {
  state_->files.setPrinter(device, std::move(port));
}

int Dos::run(std::shared_ptr<Program> program, const std::string& dosPath, const std::string& tail) {
  return state_->processes.run(std::move(program), dosPath, tail);
}
void Dos::setProgramLoader(ProgramLoader loader) { state_->loader = std::move(loader); }
NativeProgramFinder Dos::setNativeProgramFinder(NativeProgramFinder finder) {
  // The earlier finder goes back to the caller, who can restore it later.
  return std::exchange(state_->nativePrograms, std::move(finder));
}
bool Dos::lastRunStayedResident() const { return state_->processes.lastRunStayedResident(); }
uint16_t Dos::currentPsp() const { return state_->processes.current(); }
std::string Dos::currentProgramName() const { return state_->processes.currentProgramName(); }

uint16_t Dos::firstMcb() const { return state_->arena.first(); }
FarPtr Dos::inDosAddress() const { return FarPtr{dosdata::kInDos, kDosSegment}; }
uint64_t Dos::criticalPrompts() const { return state_->criticalPrompts; }
uint64_t Dos::fileCalls() const { return state_->fileCalls; }
int Dos::openFiles() const { return state_->files.openFiles(); }
std::string Dos::takeStandardOutput() { return state_->console.takeOutput(); }
const TypedLine& Dos::lastTypedLine() const { return state_->console.lastTypedLine(); }
void Dos::setStandardOutputSink(std::function<void(std::span<const uint8_t>)> sink) { state_->console.setOutputSink(std::move(sink)); }
void Dos::setStandardOutputOnScreen(bool shown) { state_->console.setOutputOnScreen(shown); }

}  // namespace pc
