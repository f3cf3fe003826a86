#include "pc/dos/dos.hpp"

namespace pc {

struct Dos::State {};

Dos::Dos(Machine&) : state_(std::make_unique<State>()) {}
Dos::~Dos() = default;
void Dos::install() {}
void Dos::mount(char, const std::filesystem::path&) {}
void Dos::setDefaultDrive(char) {}
void Dos::setDriveState(char, DriveState) {}
void Dos::injectFault(const Fault&) {}
void Dos::setPrinter(const std::string&, std::shared_ptr<PrinterPort>) {}
int Dos::run(std::shared_ptr<Program>, const std::string&, const std::string&) { return 0; }
bool Dos::lastRunStayedResident() const { return false; }
uint16_t Dos::currentPsp() const { return 0; }
std::string Dos::currentProgramName() const { return {}; }
uint16_t Dos::firstMcb() const { return 0; }
FarPtr Dos::inDosAddress() const { return {}; }
uint64_t Dos::criticalPrompts() const { return 0; }
int Dos::openFiles() const { return 0; }
std::string Dos::takeStandardOutput() { return {}; }

}  // namespace pc
