#pragma once
// How the BIOS services are put in place: each part places its handlers at
// its entry point in the BIOS segment and points its vectors at them.
#include <cstdint>

#include "pc/bios/bios.hpp"

namespace pc {

// Places code at F000:entry under the name given and points the vector at it.
void placeService(Bios& bios, uint8_t vector, uint16_t entry, const char* name, NativeCode code);

void installVideo(Bios& bios);             // INT 10h; sets the display's initial mode
void installKeyboardInterrupt(Bios& bios);  // INT 09h, INT 05h, INT 1Bh
void installKeyboardServices(Bios& bios);  // INT 16h
void installTimer(Bios& bios);             // INT 08h, INT 1Ch
void installClockServices(Bios& bios);     // INT 1Ah
void installCrtController(Bios& bios);     // ports 3B4h/3B5h and 3D4h/3D5h
void installTimerChip(Bios& bios);         // ports 40h-43h and 61h
void installSystemServices(Bios& bios);    // INT 11h, 12h, 13h, 14h, 15h, 17h
void installVectors(Bios& bios);           // the vectors of no service: returns, IRQs, tables

}  // namespace pc
