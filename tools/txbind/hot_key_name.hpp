#pragma once
// A hot key given by its name, as a user writes it: shift words joined by
// '-' before a key of the PC keyboard ("F1", "Alt-F2", "Ctrl-Shift-F1",
// "Ctrl-RightShift-K"), any case; Shift alone is the left Shift key. The
// keys are those the key scripts name (pc/keyboard/keys.hpp) and the
// letters and digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace txbind {

// Shift-state mask in the high byte, scan code in the low byte; no value
// when the text is no such name.
std::optional<uint16_t> HotKeyNamed(std::string_view text);

// Whether the text is written as a name (a shift word, or a key's name such
// as F1), not as hex digits.
bool LooksLikeAKeyName(std::string_view text);

// The names HotKeyNamed takes, for a message after a mistake.
std::string HotKeyVocabulary();

}  // namespace txbind
