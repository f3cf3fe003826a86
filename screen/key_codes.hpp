#pragma once
// The key codes the programs act on: the character of an ordinary key, or
// minus the scan code of a key that has none.
#include "screen/types.hpp"

namespace screen {

constexpr KeyCode kNoKey = 0;
constexpr KeyCode kBackspace = 8;
constexpr KeyCode kTab = 9;
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kSpace = 32;
constexpr KeyCode kShiftTab = -15;
constexpr KeyCode kF1 = -59;
constexpr KeyCode kHome = -71;
constexpr KeyCode kUp = -72;
constexpr KeyCode kPgUp = -73;
constexpr KeyCode kLeft = -75;
constexpr KeyCode kRight = -77;
constexpr KeyCode kEnd = -79;
constexpr KeyCode kDown = -80;
constexpr KeyCode kPgDn = -81;

}  // namespace screen
