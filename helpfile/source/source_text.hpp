#pragma once
// Help sources are UTF-8 text; help files hold code page 437 characters. A
// source character stands for the byte whose screen glyph it is (a blank for
// 20h, a heart for 03h, a single vertical line for B3h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helpsource {

// The code points of one line of UTF-8; no value when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The byte whose glyph is this character; no value for characters outside
// code page 437 (and for the byte 00h, which shows as a blank like 20h).
std::optional<uint8_t> Cp437Byte(char32_t c);

// Appends the glyph of a byte as UTF-8.
void AppendGlyph(std::string& out, uint8_t byte);

}  // namespace helpsource
