#pragma once
// The key codes the viewers act on (the kit's), and the range of the
// first-letter search.
#include "screen/key_codes.hpp"

namespace viewer {

using tx::kDown;
using tx::kEnter;
using tx::kEsc;
using tx::kLeft;
using tx::kNoKey;
using tx::kPgDn;
using tx::kPgUp;
using tx::kRight;
using tx::kShiftTab;
using tx::kSpace;
using tx::kTab;
using tx::kUp;

// First-letter search: 0-9, the signs 58 to 64, A-Z.
constexpr tx::KeyCode kFirstLetterLow = 48;
constexpr tx::KeyCode kFirstLetterHigh = 90;

}  // namespace viewer
