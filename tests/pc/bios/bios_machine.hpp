/*
 * Builds a machine whose interrupts pc::Bios answers, then lets a test raise an interrupt with
 * chosen registers and look at what the handlers left in the returned registers and in the data
 * area at pc::kBiosDataSegment.
 */
#pragma once
// A machine with only the BIOS installed, and the small calls the tests make.
#include <memory>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"

namespace biostest {

inline std::unique_ptr<pc::Machine> biosMachine(pc::Display display = pc::Display::VgaColour) {
  pc::MachineConfig config;
  config.display = display;
  auto machine = std::make_unique<pc::Machine>(config);
  auto bios = std::make_unique<pc::Bios>(*machine);
  // The plain pointer is taken before the move, because bios is empty afterwards and install()
  // still has to be called.
  pc::Bios* b = bios.get();
  machine->attach(std::move(bios), b, nullptr, nullptr);
  b->install();
  return machine;
}

inline pc::Regs call(pc::Machine& m, uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.interrupt(n, r);
  return r;
}

inline uint8_t data8(const pc::Machine& m, uint16_t off) { return m.memory().read8(pc::kBiosDataSegment, off); }
inline uint16_t data16(const pc::Machine& m, uint16_t off) { return m.memory().read16(pc::kBiosDataSegment, off); }

}  // namespace biostest
