/*
 * Turns screen and link numbers into byte positions and edits little-endian fields there; the
 * header is decoded anew on each call, so positions follow damage already done to it.
 */
#include "tests/hardening/help_image.hpp"

#include <span>

namespace hardening {

helpfile::FileHeader HelpImage::header() const {
  // The image must still hold at least kSize bytes here.
  return helpfile::FileHeader::decode(std::span<const uint8_t>(bytes_).first<helpfile::FileHeader::kSize>());
}

uint32_t HelpImage::entryOf(int screen) const { return header().screenEntryPos(screen); }
uint32_t HelpImage::recordOf(int screen) const { return get32(entryOf(screen)); }
uint32_t HelpImage::linkEntryOf(int link) const { return header().linkEntryPos(link); }

uint32_t HelpImage::get32(uint32_t at) const {
  return uint32_t{bytes_.at(at)} | uint32_t{bytes_.at(at + 1)} << 8 | uint32_t{bytes_.at(at + 2)} << 16 |
         uint32_t{bytes_.at(at + 3)} << 24;
}

void HelpImage::put16(uint32_t at, uint16_t value) {
  // Low byte first: 0x8000 is stored as 00 80.
  put8(at, static_cast<uint8_t>(value));
  put8(at + 1, static_cast<uint8_t>(value >> 8));
}

void HelpImage::put32(uint32_t at, uint32_t value) {
  put16(at, static_cast<uint16_t>(value));
  put16(at + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace hardening
