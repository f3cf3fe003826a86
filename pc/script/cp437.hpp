#pragma once
// Code page 437 as it shows on a PC screen: every byte of a text cell has a
// glyph, the control codes included. The dump and the terminal use this table.
#include <cstdint>
#include <string>

namespace pc {

// The Unicode character that shows the glyph of a byte (byte 0 as a blank).
char32_t cp437Glyph(uint8_t byte);

// The byte whose glyph shows a Unicode character, or 0 when no byte has it
// (a blank is 20h, never the blank glyph of byte 0).
uint8_t cp437ByteFor(char32_t c);

// Appends a Unicode character to a string as UTF-8.
void appendUtf8(std::string& out, char32_t c);

}  // namespace pc
