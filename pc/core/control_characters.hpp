#pragma once
// Text quoted back to a user (a file name, a word typed, an option) may hold
// control characters: a terminal, or DOS's console, would take them as
// commands. Quoted, each is spelled out as \xHH, the form every message of
// this system uses for them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

// C0 controls and DEL.
constexpr bool isControlCharacter(uint8_t c) { return c < 0x20 || c == 0x7F; }

// "\x1B" for ESC.
inline std::string spelledOut(uint8_t c) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", c);
  return text;
}

// text with each control character spelled out; every other byte as it is.
inline std::string controlsSpelledOut(std::string_view text) {
  std::string shown;
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    shown += isControlCharacter(byte) ? spelledOut(byte) : std::string(1, c);
  }
  return shown;
}

}  // namespace pc
