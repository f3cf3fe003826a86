#pragma once
// Setting a text mode and loading a character font: what the video BIOS
// writes into the data area and video memory for each.
#include <cstdint>

#include "pc/core/machine.hpp"

namespace pc {

constexpr uint8_t kMonochromeMode = 7;

// Display pages of the current mode: as many as fit the text memory, at most 8.
uint8_t pageCount(const Machine& machine);

// Sets text mode 0-3 or 7, when the display can show it; clears the pages
// unless told to keep video memory. Returns false when the mode is refused.
bool setVideoMode(Machine& machine, uint8_t mode, bool clearScreen);

// Loads the ROM font with this character height (8, 14 or 16) and sets the
// rows that fit the display's scan lines. Returns false when the display has
// no such font.
bool loadTextFont(Machine& machine, uint8_t charHeight);

}  // namespace pc
