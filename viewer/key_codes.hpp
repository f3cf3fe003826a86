#pragma once
// The key codes the viewers act on: characters, and minus the scan code of
// keys without one.
#include <cstddef>  // before screen/types.hpp, which uses size_t

#include "screen/types.hpp"

namespace viewer {

constexpr tx::KeyCode kNoKey = 0;
constexpr tx::KeyCode kTab = 9;
constexpr tx::KeyCode kEnter = 13;
constexpr tx::KeyCode kEsc = 27;
constexpr tx::KeyCode kSpace = 32;
constexpr tx::KeyCode kShiftTab = -15;
constexpr tx::KeyCode kUp = -72;
constexpr tx::KeyCode kPgUp = -73;
constexpr tx::KeyCode kLeft = -75;
constexpr tx::KeyCode kRight = -77;
constexpr tx::KeyCode kDown = -80;
constexpr tx::KeyCode kPgDn = -81;

// First-letter search: 0-9, the signs 58 to 64, A-Z.
constexpr tx::KeyCode kFirstLetterLow = 48;
constexpr tx::KeyCode kFirstLetterHigh = 90;

}  // namespace viewer
