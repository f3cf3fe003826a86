#pragma once
// DOS's parts together, as its interrupt handlers see them.
#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc/dos/arena.hpp"
#include "pc/dos/console.hpp"
#include "pc/dos/date_time.hpp"
#include "pc/dos/exec.hpp"
#include "pc/dos/filesystem.hpp"
#include "pc/dos/process.hpp"

namespace pc {

struct Kernel {
  explicit Kernel(Machine& m) : machine(m), arena(m), console(m), files(m, console.device()), processes(m, arena, files) {}

  Machine& machine;
  Arena arena;
  Console console;
  FileSystem files;
  Processes processes;
  bool breakChecking = false;    // function 33h's Ctrl-Break flag
  uint64_t criticalPrompts = 0;  // critical errors that reached DOS's own INT 24h handler
  uint64_t fileCalls = 0;        // file functions served (39h-43h, 56h, 57h; not IOCTL): work, not waiting
  DosDate date;                  // functions 2Ah, 2Bh
  uint8_t switchCharacter = '/'; // function 37h
  bool verifying = false;        // functions 2Eh, 54h: kept, as every write reaches the host file anyway
  ProgramLoader loader;          // function 4Bh
  NativeProgramFinder nativePrograms;  // function 4Bh, asked before the loader
};

// The INT 21h services: one small handler per function number.
void dosFunction(Kernel& kernel, Regs& r);

// Places DOS's interrupt handlers and points INT 20h-28h and 2Fh at them.
void placeDosVectors(Kernel& kernel);

}  // namespace pc
