#pragma once
// What each display adapter and monitor combination of the machine answers:
// the text modes it can show, its character cell, and which of the video
// BIOS's identification calls it supports.
#include <cstdint>

#include "pc/core/config.hpp"

namespace pc {

struct DisplayConfiguration {
  uint8_t initialMode;         // 3 (80 x 25 colour) or 7 (80 x 25 monochrome)
  bool colourModes;            // text modes 0-3 can be set
  bool monochromeMode;         // text mode 7 can be set
  uint8_t colourCharHeight;    // scan lines per character in modes 0-3
  uint8_t monochromeCharHeight;  // scan lines per character in mode 7
  uint16_t monochromeMemory;   // bytes of text memory at B000h (B800h has 8000h)
  uint8_t displayCode;         // INT 10h 1A00h active display code; 0: not supported
  bool egaBios;                // answers INT 10h 12h/BL=10h and loads fonts (11h)
  uint8_t switches;            // EGA switch settings reported in CL
  bool vgaFonts;               // has the 8 x 16 font and 400-line text modes
};

const DisplayConfiguration& displayConfiguration(Display display);

}  // namespace pc
