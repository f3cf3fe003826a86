#pragma once
// The machine's x86 processor, for real DOS programs: a real-mode CPU
// (Unicorn in 16-bit mode) working on the machine's own memory. It runs as
// the machine's foreign code: an INT whose vector holds native code runs that
// code, one whose vector holds x86 code enters it; native code calling an
// address where no native code is placed runs the x86 code there until it
// returns. IN and OUT reach the machine's ports. Hardware interrupts queued on
// the machine are delivered between blocks of x86 code when IF allows. The
// code run is told to the machine's clock: headless it is the virtual clock
// that makes ticks due, so that a run is the same every time; keeping real
// time, it is when the clock looks for the ticks real time has made due.
// The x86 library is loaded, and its engine made, when x86 code first runs.
#include <cstdint>
#include <memory>
#include <set>

#include "pc/core/machine.hpp"

namespace pc {

// A real-mode program's registers as it starts; FLAGS is 0202h.
struct CpuStart {
  uint16_t cs = 0, ip = 0, ss = 0, sp = 0, ds = 0, es = 0;
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
};

class Cpu : public Device, public ForeignCode {
 public:
  // Where code called by native code returns to: a HLT the processor never
  // executes, since every run stops on reaching it.
  static constexpr FarPtr kReturnStub{0xFF80, 0xF000};

  explicit Cpu(Machine& machine);
  ~Cpu() override;
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  // The processor attached to the machine, or null.
  static Cpu* of(Machine& machine);

  // Runs a program from its start until it ends: the termination DOS throws
  // (or a machine stop) comes out of here. A run that ends any other way is
  // a machine fault.
  void run(const CpuStart& start);
  // Whether one more run of x86 code can start inside the runs in progress
  // (each INT from x86 code into native code that calls x86 code again, and
  // each program EXECed by x86 code, nests one). Deeper than that, a run
  // stops the machine with "stack overflow".
  bool canNestRun() const;

  // ForeignCode
  void callInterrupt(FarPtr handler, Regs& r, bool interruptFlag) override;
  void callFar(FarPtr target, Regs& r) override;
  void nativeCodePlaced(FarPtr at) override;
  // Translations of the old bytes are dropped.
  void memoryWritten(uint32_t begin, uint32_t end) override;

  struct Engine;

 private:
  Engine& engine();

  Machine& machine_;
  std::unique_ptr<Engine> engine_;     // made when x86 code first runs
  std::set<uint32_t> nativeEntries_;  // where native code is placed
};

// Attaches a processor to a machine that has none (boot does this when the
// configuration asks for one).
Cpu& attachCpu(Machine& machine);
// attachCpu as a MachineConfig::cpu.
void attachProcessor(Machine& machine);

}  // namespace pc
