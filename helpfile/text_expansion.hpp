#pragma once
// TXEXPAND: the stored form of a screen's text lines and its expansion.
//
// Stored bytes: 00-7F a character; 80-FB a blank followed by the character
// (byte AND 7F); FC the next byte taken as it is; FF n: n blanks; FD n c and
// FE n c: n copies of c.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace helpfile {

// The expansion's work area: longer stored lines and longer expansions are cut.
constexpr int kExpansionWidth = 128;

// On entry the stored bytes of one line (1 to 255); on return the expanded
// characters without trailing blanks. Works in place in a 128-character area.
void TxExpandText(std::string& text);
// The same expansion of stored bytes into a work area of the caller's: the
// count of characters written there.
size_t ExpandText(std::string_view stored, std::span<char, kExpansionWidth> into);

// The stored bytes of a line of text, such that TxExpandText gives the text
// back less its trailing blanks; empty for a blank line. No value when the
// line has no such stored form (it would not survive the 128-character work
// area, for example a line of 70 alternating characters of 80h or above).
std::optional<std::string> EncodeText(std::string_view text);

}  // namespace helpfile
