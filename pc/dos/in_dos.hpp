#pragma once
// The InDOS byte counts the DOS calls in progress; a resident program pops
// up only while it is 0 (or from DOS's own console wait).
#include "pc/core/memory.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/dosdata.hpp"

namespace pc {

inline void StepInDos(Memory& m, int by) {
  m.write8(kDosSegment, dosdata::kInDos, static_cast<uint8_t>(m.read8(kDosSegment, dosdata::kInDos) + by));
}

}  // namespace pc
