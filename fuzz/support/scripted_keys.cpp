/*
 * Turns each leading byte into a token by its range: from 0xC0 a character, from 0xA0 a mouse
 * action, from 0x98 the caller's extra token if there is one, and otherwise a named key.
 */
#include "fuzz/support/scripted_keys.hpp"

#include <array>

namespace txfuzz {

namespace {

// The seed scripts rely on this order. Bytes past the table wrap round: 0x1B is Tab again, and
// 0x98 without an extra token is F2.
constexpr std::array<const char*, 27> kNamedKeys = {
    "Tab", "S-Tab", "Space", "Enter", "Up",  "Down", "Left",   "Right",  "PgUp",
    "PgDn", "Home", "End",   "Esc",   "Bksp", "Del", "Ins",    "F1",     "F2",
    "F10", "tick:1", "tick:30", "C-Enter", "A-X", "S-Up", "RS-Tab", "C-PrtSc", "PrtSc"};

constexpr std::array<const char*, 5> kMouseActions = {"click", "rclick", "down", "move", "up"};

std::string MouseToken(const char* action, FuzzBytes& in) {
  // Bytes 0xA0 4 8 become "click:5,9"; past the end both numbers are 1.
  int row = in.byte() % 25 + 1;
  int column = in.byte() % 80 + 1;
  return std::string(action) + ":" + std::to_string(row) + "," + std::to_string(column);
}

}  // namespace

std::string ScriptFromBytes(FuzzBytes& in, size_t count, const std::string& extra) {
  std::string script;
  for (size_t k = 0; k < count && !in.empty(); ++k) {
    uint8_t b = in.byte();
    std::string token;
    if (b >= 0xC0) {
      token = std::string(1, static_cast<char>('0' + (b - 0xC0)));  // 0-9, signs, A-Z, a-o
    } else if (b >= 0xA0) {
      token = MouseToken(kMouseActions[b % kMouseActions.size()], in);
    } else if (b >= 0x98 && !extra.empty()) {
      token = extra;
    } else {
      token = kNamedKeys[b % kNamedKeys.size()];
    }
    if (!script.empty()) script += ' ';
    script += token;
  }
  return script;
}

}  // namespace txfuzz
