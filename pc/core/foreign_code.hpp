#pragma once
// Code in the machine that is not native C++: the x86 code of real DOS
// programs, run by the optional processor (pc/cpu). The machine asks it to
// run an address where no native code is placed, and tells it where native
// code is placed, so that x86 code jumping there reaches the native code.
#include "pc/core/memory.hpp"
#include "pc/core/regs.hpp"

namespace pc {

class ForeignCode {
 public:
  virtual ~ForeignCode() = default;
  // PUSHF + CALL FAR (an interrupt) into x86 code, run until its IRET;
  // interruptFlag is the flag the pushed FLAGS word holds.
  virtual void callInterrupt(FarPtr handler, Regs& r, bool interruptFlag) = 0;
  // CALL FAR into x86 code, run until its RETF.
  virtual void callFar(FarPtr target, Regs& r) = 0;
  // Native code now sits at this address.
  virtual void nativeCodePlaced(FarPtr at) = 0;
  // Bytes at [begin, end) (linear) were written from outside the x86 code
  // (a file read into memory, a program loaded): they may be code to run.
  virtual void memoryWritten(uint32_t begin, uint32_t end) = 0;
};

}  // namespace pc
