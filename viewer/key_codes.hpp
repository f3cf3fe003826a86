#pragma once
// The key codes the viewers act on (the kit's), and the range of the
// first-letter search.
#include "screen/key_codes.hpp"

namespace viewer {

using screen::kDown;
using screen::kEnter;
using screen::kEsc;
using screen::kLeft;
using screen::kNoKey;
using screen::kPgDn;
using screen::kPgUp;
using screen::kRight;
using screen::kShiftTab;
using screen::kSpace;
using screen::kTab;
using screen::kUp;

// First-letter search: 0-9, the signs 58 to 64, A-Z.
constexpr screen::KeyCode kFirstLetterLow = 48;
constexpr screen::KeyCode kFirstLetterHigh = 90;

}  // namespace viewer
