#pragma once
// What a cell of the child's terminal looks like on the PC screen: its
// character as a code page 437 byte and its pen as a PC attribute.
#include <cstdint>

#include <vterm.h>

namespace foreground {

// The PC colour (0-15: black, blue, green, cyan, red, magenta, brown, light
// grey, then the bright eight) nearest to an RGB colour.
uint8_t NearestPcColour(uint8_t red, uint8_t green, uint8_t blue);

// The PC colour of a terminal colour: the 16 ANSI colours exactly, the 256
// palette and RGB colours to the nearest of the 16; -1 for the default colour.
int PcColour(const VTermColor& colour);

// The attribute byte of a cell: colours (default foreground light grey on
// black), bold as the intensity bit, reverse as swapped colours, blink as bit
// 7. The PC shows 8 backgrounds, so a bright background loses its intensity.
// On a monochrome adapter only normal, intense, reverse and underline exist.
uint8_t PcAttribute(const VTermScreenCell& cell, bool monochrome);

// The code page 437 byte of a cell's character: its own glyph, a near one
// (quotes, dashes, rounded corners, heavy lines), or a blank.
uint8_t PcCharacter(uint32_t character);

}  // namespace foreground
