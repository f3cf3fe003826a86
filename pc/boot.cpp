// The default PC: BIOS first (it owns the vectors DOS chains to), then DOS,
// then the mouse driver and the x86 processor when the configuration has them.
#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "pc/mouse/mouse.hpp"

namespace pc {

std::unique_ptr<Machine> boot(const MachineConfig& config) {
  auto machine = std::make_unique<Machine>(config);
  auto bios = std::make_unique<Bios>(*machine);
  Bios* b = bios.get();
  machine->attach(std::move(bios), b, nullptr, nullptr);
  b->install();

  auto dos = std::make_unique<Dos>(*machine);
  Dos* d = dos.get();
  machine->attach(std::move(dos), nullptr, d, nullptr);
  d->install();
  machine->currentProgramName = [d] { return d->currentProgramName(); };

  if (config.mouse) {
    auto mouse = std::make_unique<MouseDriver>(*machine);
    MouseDriver* md = mouse.get();
    machine->attach(std::move(mouse), nullptr, nullptr, md);
    md->install();
  }
  if (config.cpu) config.cpu(*machine);
  return machine;
}

}  // namespace pc
