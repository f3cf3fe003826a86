#pragma once
// The keys the BIOS returns (INT 16h function 10h: scan code in the high
// byte, the character in the low one) as the keys of an xterm: a character or
// a named key with its modifiers. The BIOS gives Ctrl and Alt keys codes of
// their own (Ctrl-Left 73h, Alt-F1 68h, Alt-A 1E00h ...); Shift, which most
// keys do not tell by their code, comes from the shift flags at 0040:0017h.
#include <cstdint>
#include <optional>

#include <vterm.h>

namespace foreground {

struct XtermKey {
  VTermKey key = VTERM_KEY_NONE;  // VTERM_KEY_NONE: the character is the key
  uint32_t character = 0;         // Unicode, when key is VTERM_KEY_NONE
  VTermModifier modifiers = VTERM_MOD_NONE;

  bool operator==(const XtermKey&) const = default;
};

// The xterm key of a BIOS key; none for a key an xterm does not send.
std::optional<XtermKey> XtermKeyFor(uint16_t biosKey, uint8_t shiftFlags);

}  // namespace foreground
