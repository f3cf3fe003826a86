#pragma once
// How the emulated PC is put together: display adapter, DOS version, mouse,
// and whether it has an x86 processor for real DOS programs.
#include <cstdint>

namespace pc {

// Display adapter and monitor combinations the machine can be built with.
// The comment gives the monitor type that adapter detection arrives at.
enum class Display : uint8_t {
  Monochrome,           // 1: monochrome display adapter
  Hercules,             // 2: Hercules monochrome graphics card
  Cga,                  // 3: colour graphics adapter
  EgaMonochrome,        // 4: EGA with a monochrome display
  EgaEnhanced,          // 5: EGA with an enhanced colour display
  VgaMonochrome,        // 6: VGA with a monochrome display, monochrome mode
  VgaColour,            // 7: VGA with a colour display
  McgaMonochrome,       // 8: MCGA with a monochrome display
  McgaColour,           // 9: MCGA with a colour display
  EgaStandardColour,    // 10: EGA with a standard colour display
  VgaMonochromeInColourMode,  // 11: VGA, monochrome display, colour mode
};

class Machine;

// Attaches the x86 processor to a booted machine (pc::attachProcessor, in
// the tx_pc_cpu library). Given only by the programs that run real DOS
// programs, so that the others neither link nor load the processor.
using ProcessorAttacher = void (*)(Machine& machine);

struct MachineConfig {
  Display display = Display::VgaColour;
  uint8_t dosMajor = 5;
  uint8_t dosMinor = 0;
  bool mouse = true;
  ProcessorAttacher cpu = nullptr;  // none: no x86 processor
};

}  // namespace pc
