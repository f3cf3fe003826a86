#pragma once
// What a resident program must give back when it is removed: the interrupt
// vector table and the chain of memory control blocks, as bytes; and the
// host process's resident memory, to see that running programs again and
// again does not make it grow.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/core/machine.hpp"

namespace hardening {

std::array<uint8_t, 1024> VectorTable(const pc::Machine& machine);
// The 16 bytes of every memory control block, from the first to the one of
// type Z.
std::vector<uint8_t> McbChain(pc::Machine& machine);
// The host process's resident set, in KB, and the bytes its heap has handed
// out and not taken back (the sanitizers' allocator's figure in their builds).
long ResidentKilobytes();
long HeapBytesInUse();

}  // namespace hardening
