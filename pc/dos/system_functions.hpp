#pragma once
// INT 21h functions real DOS programs call at their start and around files:
// disk reset (0Dh), parsing a file name into an FCB (29h), free space (36h),
// the switch character (37h), the current folder (47h) and the return code
// of the last program (4Dh).
#include "pc/core/regs.hpp"

namespace pc {

struct Kernel;

void resetDisk(Kernel& k, Regs& r);        // 0Dh
void parseFileName(Kernel& k, Regs& r);    // 29h
void freeSpace(Kernel& k, Regs& r);        // 36h
void switchCharacter(Kernel& k, Regs& r);  // 37h
void currentFolder(Kernel& k, Regs& r);    // 47h
void returnCode(Kernel& k, Regs& r);       // 4Dh

}  // namespace pc
