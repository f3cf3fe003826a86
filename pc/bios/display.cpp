#include "pc/bios/display.hpp"

#include <array>
#include <cstddef>

namespace pc {

namespace {

// In the order of pc::Display. Columns: initial mode, colour modes, mode 7,
// character height in colour modes and in mode 7, memory at B000h, display
// code, EGA BIOS, switch settings, VGA fonts.
constexpr std::array<DisplayConfiguration, 11> kConfigurations{{
    {7, false, true, 8, 14, 0x1000, 0x00, false, 0x00, false},   // Monochrome
    {7, false, true, 8, 14, 0x1000, 0x00, false, 0x00, false},   // Hercules
    {3, true, false, 8, 14, 0x8000, 0x00, false, 0x00, false},   // Cga
    {7, false, true, 14, 14, 0x8000, 0x00, true, 0x0B, false},   // EgaMonochrome
    {3, true, false, 14, 14, 0x8000, 0x00, true, 0x09, false},   // EgaEnhanced
    {7, true, true, 16, 16, 0x8000, 0x07, true, 0x0B, true},     // VgaMonochrome
    {3, true, true, 16, 16, 0x8000, 0x08, true, 0x09, true},     // VgaColour
    {3, true, false, 16, 16, 0x8000, 0x0B, false, 0x00, false},  // McgaMonochrome
    {3, true, false, 16, 16, 0x8000, 0x0C, false, 0x00, false},  // McgaColour
    {3, true, false, 8, 14, 0x8000, 0x00, true, 0x07, false},    // EgaStandardColour
    {3, true, true, 16, 16, 0x8000, 0x07, true, 0x0B, true},     // VgaMonochromeInColourMode
}};

}  // namespace

const DisplayConfiguration& displayConfiguration(Display display) {
  return kConfigurations.at(static_cast<std::size_t>(display));
}

}  // namespace pc
