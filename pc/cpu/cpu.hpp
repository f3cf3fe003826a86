#pragma once
// The machine's x86 processor, for real DOS programs: a real-mode CPU
// (Unicorn in 16-bit mode) working on the machine's own memory. It runs as
// the machine's foreign code: an INT whose vector holds native code runs that
// code, one whose vector holds x86 code enters it; native code calling an
// address where no native code is placed runs the x86 code there until it
// returns. IN and OUT reach the machine's ports. Hardware interrupts queued on
// the machine are delivered between blocks of x86 code when IF allows, and a
// virtual clock counted in code run queues timer ticks, so that a headless run
// is the same every time; a machine that keeps real time (a run in a
// terminal) has its ticks come by the clock instead.
#include <cstdint>
#include <memory>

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
  // Code bytes run per timer tick of the virtual clock: about 350 000
  // instructions, so that a program waiting on the tick count sees time pass.
  static constexpr uint64_t kCodeBytesPerTick = 1 << 20;
  // When the machine keeps real time (a run in a terminal) there is no
  // virtual clock: the processor asks for the ticks due this often, about
  // every 0.2 ms of code.
  static constexpr uint64_t kCodeBytesPerRealTimeCheck = 1 << 16;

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

  // The host wrote code into memory at [begin, end) (linear): translations of
  // the old bytes are dropped.
  void codeWritten(uint32_t begin, uint32_t end);

  // Timer ticks of the virtual clock, one per this many code bytes; 0: none.
  void setCodeBytesPerTick(uint64_t bytes);
  uint64_t codeBytesRun() const;
  // The virtual clock in the timer chip's input clocks, 65536 a tick.
  uint64_t timerClocks() const;
  static constexpr uint64_t kTimerClocksPerTick = 65536;

  // ForeignCode
  void callInterrupt(FarPtr handler, Regs& r, bool interruptFlag) override;
  void callFar(FarPtr target, Regs& r) override;
  void nativeCodePlaced(FarPtr at) override;

  struct Engine;

 private:
  std::unique_ptr<Engine> engine_;
};

// Attaches a processor to a machine that has none (boot does this when the
// configuration asks for one).
Cpu& attachCpu(Machine& machine);
// attachCpu as a MachineConfig::cpu.
void attachProcessor(Machine& machine);

}  // namespace pc
