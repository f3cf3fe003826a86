#pragma once
// Keys in the keyboard mode of the kitty keyboard protocol that tells Esc
// apart (its first flag, "disambiguate": CSI code ; modifiers u), which the
// host asks of a terminal that has it while a program of the PC reads the
// keys: the character and modifiers they stand for, and the bytes a terminal
// sends for the same key in its usual mode (what a Linux program gets). The
// terminal's answer to the question whether it has the protocol
// (CSI ? flags u) is told apart from keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct KittyKey {
  uint32_t character = 0;  // a Unicode character; Esc, Enter, Tab and Backspace as their control codes
  uint8_t modifiers = 0;   // host::Modifier bits
  std::string legacyBytes;
};

// The key of a sequence CSI code [; modifiers[: event]] u; none for another
// sequence or a key's release.
std::optional<KittyKey> kittyKey(std::string_view bytes);

// Whether the bytes are the terminal's answer CSI ? flags u.
bool isKeyboardModeAnswer(std::string_view bytes);

}  // namespace host
