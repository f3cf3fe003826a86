/*
 * Checks the size, marker and stored length of a capture and sets the cells only when all three
 * fit.
 */
#include "tools/web_export/background_image.hpp"

namespace webexport {

namespace {

constexpr uint8_t kMarker = 0xFD;
constexpr size_t kHeaderSize = 7;
constexpr size_t kCellBytes = kRows * kColumns * 2;

}  // namespace

std::string ReadBackground(std::span<const uint8_t> bytes, ScreenCells& cells) {
  if (bytes.size() != kHeaderSize + kCellBytes || bytes[0] != kMarker) {
    return "not a screen capture (a .BLD file of 4007 bytes that begins with FDh)";
  }
  size_t length = bytes[5] | bytes[6] << 8;
  if (length != kCellBytes) return "a screen capture of " + std::to_string(length) + " bytes, not 4000";
  for (size_t k = 0; k < cells.size(); ++k) {
    // Low byte first, whatever the host's byte order: 41h 1Fh becomes 1F41h, character 41h in
    // attribute 1Fh.
    cells[k] = static_cast<uint16_t>(bytes[kHeaderSize + 2 * k] | bytes[kHeaderSize + 2 * k + 1] << 8);
  }
  return "";
}

}  // namespace webexport
