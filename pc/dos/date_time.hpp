#pragma once
// DOS's date and time (functions 2Ah-2Dh). The time is the BIOS tick count
// since midnight, so it moves with the machine's clock (real or virtual); the
// date is DOS's own, a day on when the tick count passes midnight.
#include <cstdint>

#include "pc/core/regs.hpp"

namespace pc {

struct Kernel;

struct DosDate {
  uint16_t year = 1980;  // what DOS starts with on a PC without a clock
  uint8_t month = 1;
  uint8_t day = 1;
};

void getDate(Kernel& k, Regs& r);  // 2Ah
void setDate(Kernel& k, Regs& r);  // 2Bh
void getTime(Kernel& k, Regs& r);  // 2Ch
void setTime(Kernel& k, Regs& r);  // 2Dh

}  // namespace pc
