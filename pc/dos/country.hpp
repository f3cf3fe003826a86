#pragma once
// What DOS tells programs about the country: the United States, code page
// 437. There is no country file, so no other country can be chosen.
#include "pc/core/memory.hpp"
#include "pc/core/regs.hpp"

namespace pc {

struct Kernel;

// 38h: AL 00h (or the country code 1; FFh: the code in BX) fills the 34 bytes
// at DS:DX and gives the code in AX and BX; DX FFFFh sets the country.
void countryInformation(Kernel& k, Regs& r);
// 66h: AL 01h gives the active code page in BX and the system's in DX; AL
// 02h sets it, which only the code page in use can be.
void globalCodePage(Kernel& k, Regs& r);
// The far routine whose address the country information gives: it turns a
// character 80h-FFh in AL into its capital.
void placeCaseMap(Memory& m);

}  // namespace pc
