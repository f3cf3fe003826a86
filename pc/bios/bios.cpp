#include "pc/bios/bios.hpp"

namespace pc {

Bios::Bios(Machine& machine) : machine_(machine) {}

void Bios::install() {}

uint64_t Bios::calls(uint8_t interruptNumber, uint8_t function) const {
  auto it = calls_.find({interruptNumber, function});
  return it == calls_.end() ? 0 : it->second;
}

TextScreen displayedScreen(const Machine& machine) {
  TextScreen s;
  s.cells.resize(static_cast<size_t>(s.rows * s.columns));
  const Memory& m = machine.memory();
  for (size_t i = 0; i < s.cells.size(); ++i) s.cells[i] = m.read16(0xB800, static_cast<uint16_t>(i * 2));
  return s;
}

}  // namespace pc
