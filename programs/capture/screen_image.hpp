#pragma once
// The ScreenImage file: a 7-byte header (marker FDh, the video segment, offset
// 0, the length 4000) and the 25 x 80 cells of display page 0, character and
// attribute byte by byte, taken straight from video memory.
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/core/machine.hpp"

namespace capture {

constexpr uint8_t kImageMarker = 0xFD;
constexpr uint16_t kImageCellBytes = 25 * 80 * 2;
constexpr uint16_t kImageHeaderSize = 7;
constexpr uint32_t kImageFileSize = kImageHeaderSize + kImageCellBytes;

// lastError numbers of a failed save besides those of the file error table.
constexpr uint16_t kShortWrite = 61;
constexpr uint16_t kCriticalErrorIgnored = 71;

// Where the save puts what DOS reads: the header, the file name and the name
// of the scratch file (each up to kMaxNameLength + 16 characters and a NUL),
// all in the program's data.
struct ImageArea {
  pc::FarPtr header;
  pc::FarPtr name;
  pc::FarPtr scratchName;
};
constexpr uint16_t kMaxNameLength = 64;

std::array<uint8_t, kImageHeaderSize> ImageHeader(uint16_t videoSegment);

// Writes the header, then the cells from offset 0 of videoSegment, into a new
// scratch file beside the named one, and only when all of it is written gives
// it the name (replacing a file of that name). On a failure the scratch file
// is deleted: no partial image is left and an older file of the name stays.
// Returns 0, or the number to record as the program's lastError.
uint16_t WriteScreenImage(pc::Machine& machine, const ImageArea& area, std::string_view name,
                          uint16_t videoSegment);

}  // namespace capture
