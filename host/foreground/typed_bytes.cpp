#include "host/foreground/typed_bytes.hpp"

#include <array>

namespace foreground {

namespace {

constexpr std::string_view kPasteStart = "\033[200~", kPasteEnd = "\033[201~";

struct ModalKey {
  char final;  // of SS3 x (or CSI x for the cursor keys)
  VTermKey key;
};

// The keys sent as SS3 x in application mode and as CSI x otherwise.
constexpr std::array kCursorKeys{
    ModalKey{'A', VTERM_KEY_UP},   ModalKey{'B', VTERM_KEY_DOWN}, ModalKey{'C', VTERM_KEY_RIGHT},
    ModalKey{'D', VTERM_KEY_LEFT}, ModalKey{'H', VTERM_KEY_HOME}, ModalKey{'F', VTERM_KEY_END},
};

// The keypad's keys as an xterm sends them in application keypad mode.
constexpr std::array kKeypadKeys{
    ModalKey{'p', VTERM_KEY_KP_0},     ModalKey{'q', VTERM_KEY_KP_1},      ModalKey{'r', VTERM_KEY_KP_2},
    ModalKey{'s', VTERM_KEY_KP_3},     ModalKey{'t', VTERM_KEY_KP_4},      ModalKey{'u', VTERM_KEY_KP_5},
    ModalKey{'v', VTERM_KEY_KP_6},     ModalKey{'w', VTERM_KEY_KP_7},      ModalKey{'x', VTERM_KEY_KP_8},
    ModalKey{'y', VTERM_KEY_KP_9},     ModalKey{'j', VTERM_KEY_KP_MULT},   ModalKey{'k', VTERM_KEY_KP_PLUS},
    ModalKey{'l', VTERM_KEY_KP_COMMA}, ModalKey{'m', VTERM_KEY_KP_MINUS},  ModalKey{'n', VTERM_KEY_KP_PERIOD},
    ModalKey{'o', VTERM_KEY_KP_DIVIDE}, ModalKey{'M', VTERM_KEY_KP_ENTER}, ModalKey{'X', VTERM_KEY_KP_EQUAL},
};

// The key whose bytes depend on the cursor or keypad mode; none for others.
VTermKey ModalKeyOf(std::string_view bytes) {
  if (bytes.size() != 3 || bytes[0] != '\033') return VTERM_KEY_NONE;
  for (const ModalKey& k : kCursorKeys)
    if ((bytes[1] == 'O' || bytes[1] == '[') && bytes[2] == k.final) return k.key;
  if (bytes[1] != 'O') return VTERM_KEY_NONE;
  for (const ModalKey& k : kKeypadKeys)
    if (bytes[2] == k.final) return k.key;
  return VTERM_KEY_NONE;
}

}  // namespace

void SendTypedBytes(TerminalModel& model, std::string_view bytes) {
  if (bytes == kPasteStart || bytes == kPasteEnd) {
    model.paste(bytes == kPasteStart);
  } else if (VTermKey key = ModalKeyOf(bytes); key != VTERM_KEY_NONE) {
    model.key(key, VTERM_MOD_NONE);
  } else {
    model.send(bytes);
  }
}

}  // namespace foreground
