#pragma once
// The key codes the programs act on: the character of an ordinary key, or
// minus the scan code of a key that has none.
#include "pc/keyboard/keys.hpp"
#include "screen/types.hpp"

namespace screen {

constexpr KeyCode kNoKey = 0;
constexpr KeyCode kBackspace = 8;
constexpr KeyCode kTab = 9;
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kSpace = 32;
constexpr KeyCode kShiftTab = -pc::keys::kTab;  // Tab with Shift
constexpr KeyCode kF1 = -pc::keys::kF1;
constexpr KeyCode kF3 = -pc::keys::kF3;
constexpr KeyCode kHome = -pc::keys::kHome;
constexpr KeyCode kUp = -pc::keys::kUp;
constexpr KeyCode kPgUp = -pc::keys::kPgUp;
constexpr KeyCode kLeft = -pc::keys::kLeft;
constexpr KeyCode kRight = -pc::keys::kRight;
constexpr KeyCode kEnd = -pc::keys::kEnd;
constexpr KeyCode kDown = -pc::keys::kDown;
constexpr KeyCode kPgDn = -pc::keys::kPgDn;

}  // namespace screen
