/*
 * Takes byte snapshots of the emulated machine's interrupt vectors and memory blocks, for
 * comparison before and after a run, and measures the memory of the host process.
 */
#include "tests/hardening/machine_state.hpp"

#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer allocator's own count (its interface header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <fstream>

#include "pc/dos/dos.hpp"

namespace hardening {

std::array<uint8_t, 1024> VectorTable(const pc::Machine& machine) {
  std::array<uint8_t, 1024> table{};
  machine.memory().read(0, 0, table);
  return table;
}

std::vector<uint8_t> McbChain(pc::Machine& machine) {
  std::vector<uint8_t> chain;
  uint16_t segment = machine.dos().firstMcb();
  // The bound ends the walk after 4096 blocks even if the chain loops back on itself.
  for (int guard = 0; guard < 4096; ++guard) {
    std::array<uint8_t, 16> mcb{};
    machine.memory().read(segment, 0, mcb);
    chain.insert(chain.end(), mcb.begin(), mcb.end());
    if (mcb[0] != 'M') break;
    // The size word at offset 3 counts the paragraphs after the header, hence the extra 1: a block
    // at 0x1000 of size 0x20 leads to 0x1021.
    segment = static_cast<uint16_t>(segment + (mcb[3] | mcb[4] << 8) + 1);
  }
  return chain;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long>(mallinfo2().uordblks);
#endif
}

}  // namespace hardening
