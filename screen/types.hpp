#pragma once
// The values the text-screen and input kit hands to its callers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace screen {

// The display found by Kit::DetectMonitor, 1 to 11; 0 = not yet detected.
// Below 3 the display is monochrome.
using MonitorType = int;

constexpr MonitorType kMonochromeAdapter = 1;
constexpr MonitorType kHercules = 2;
constexpr MonitorType kColourGraphicsAdapter = 3;
constexpr MonitorType kEgaMonochrome = 4;
constexpr MonitorType kEgaEnhancedColour = 5;
constexpr MonitorType kVgaMonochrome = 6;
constexpr MonitorType kVgaColour = 7;
constexpr MonitorType kMcgaMonochrome = 8;
constexpr MonitorType kMcgaColour = 9;
constexpr MonitorType kEgaStandardColour = 10;
constexpr MonitorType kVgaMonochromeInColourMode = 11;

inline bool isMonochrome(MonitorType type) { return type < kColourGraphicsAdapter; }

// Where text video memory lies and how it must be reached; filled once by
// Kit::DetectMonitor.
struct VideoState {
  uint16_t videoSegment = 0;  // B000h or B800h; 0 until detected
  uint16_t retracePort = 0;   // 3DAh when every access waits for the retrace
  MonitorType monitorType = 0;
};

// The mouse as the kit knows it.
struct MouseSetup {
  uint8_t present = 0;        // non-zero once MouseInit found a driver
  uint8_t columnDivisor = 0;  // driver pixels per text column, set by MouseState
  uint8_t rowDivisor = 0;     // driver pixels per text row, set by MouseState
};

// Cells of a rectangle, row by row from the top, left to right within a row;
// character in the low byte, attribute in the high byte; no header, no gaps.
using RectBuffer = std::vector<uint16_t>;

inline size_t rectCells(int top, int left, int bottom, int right) {
  return static_cast<size_t>((bottom - top + 1) * (right - left + 1));
}

// Cursor shape in the low word (start scan line high, end scan line low);
// position in the high word (row high, column low, both 0-based).
using CursorState = uint32_t;

inline CursorState cursorState(int row0, int column0, uint16_t shape) {
  return static_cast<CursorState>((row0 & 0xFF) << 24 | (column0 & 0xFF) << 16 | shape);
}
inline int cursorRow(CursorState c) { return static_cast<int>(c >> 24 & 0xFF) + 1; }     // 1-based
inline int cursorColumn(CursorState c) { return static_cast<int>(c >> 16 & 0xFF) + 1; }  // 1-based
inline uint16_t cursorShape(CursorState c) { return static_cast<uint16_t>(c & 0xFFFF); }

// 0 no key; 1 to 255 the character; minus the scan code for a key without one.
using KeyCode = int16_t;

// Buttons as Kit::MousePresses numbers them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 3;

// Button bits as Kit::MouseState and Kit::MousePresses report them.
constexpr int kLeftDown = 1;
constexpr int kRightDown = 2;
constexpr int kMiddleDown = 4;

}  // namespace screen
