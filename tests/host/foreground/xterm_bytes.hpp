#pragma once
// What a Linux child receives for a BIOS key, through the terminal model an
// xterm's key encoding comes from.
#include <string>

#include "host/foreground/terminal_model.hpp"
#include "host/foreground/xterm_keys.hpp"

namespace xtermtest {

// Control bytes as \xNN so that a failure shows them.
inline std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c < 0x20 || c >= 0x7F ? "\\x" + std::to_string(c) + " " : std::string(1, c);
  return out;
}

// The bytes sent for a BIOS key (INT 16h function 10h) with the shift flags
// as they stand, after the child's mode sequences; "<none>" for a key an
// xterm does not send.
inline std::string BytesFor(uint16_t biosKey, uint8_t shiftFlags, const std::string& modes = "") {
  std::string sent;
  foreground::TerminalModel model(80, 25, [&](const char* b, size_t n) { sent.append(b, n); });
  model.feed(modes.data(), modes.size());
  auto key = foreground::XtermKeyFor(biosKey, shiftFlags);
  if (!key) return "<none>";
  if (key->key == VTERM_KEY_NONE)
    model.character(key->character, key->modifiers);
  else
    model.key(key->key, key->modifiers);
  return sent;
}

}  // namespace xtermtest
