#pragma once
// A TXSAVE screen capture (.BLD) as the cells behind every window: a 7-byte
// header (FDh, the video segment, offset 0, the length 4000) and the 25 x 80
// cells, character and attribute byte by byte.
#include <cstdint>
#include <span>
#include <string>

#include "tools/web_export/screen_painter.hpp"

namespace webexport {

// Returns "" with the cells set, or what makes the bytes no screen capture.
std::string ReadBackground(std::span<const uint8_t> bytes, ScreenCells& cells);

}  // namespace webexport
