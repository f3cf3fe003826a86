/*
 * Translates between UTF-8 text and code page 437 bytes. DecodeUtf8 turns a whole text into code
 * points or rejects it at the first malformed sequence; Cp437Byte maps one code point to its byte,
 * and AppendGlyph goes the other way. Both mappings rest on pc::cp437Glyph.
 */
#include "helpfile/source/source_text.hpp"

#include <array>

#include "pc/script/cp437.hpp"

namespace helpsource {

namespace {

// Length of a UTF-8 sequence from its first byte, 0 for a byte that cannot
// begin one.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0h and C1h could only begin overlong two-byte forms, so the overlong test in DecodeUtf8 needs
  // to cover just lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());  // at most one code point a byte: no copies while it grows
  for (size_t at = 0; at < text.size();) {
    uint8_t lead = static_cast<uint8_t>(text[at]);
    int length = SequenceLength(lead);
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) return std::nullopt;
    // The mask keeps the lead byte's value bits, 0Fh for length 3: E2h 82h ACh gives 2, then 82h,
    // then 20ACh.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      uint8_t next = static_cast<uint8_t>(text[at + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out += c;
    at += static_cast<size_t>(length);
  }
  return out;
}

std::optional<uint8_t> Cp437Byte(char32_t c) {
  static const std::array<char32_t, 256> glyphs = [] {
    std::array<char32_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = pc::cp437Glyph(static_cast<uint8_t>(b));
    return table;
  }();
  if (c == U' ') return uint8_t{0x20};
  // Starts at 1 to pass over 00h; the lowest byte with the glyph wins.
  for (size_t b = 1; b < glyphs.size(); ++b) {
    if (glyphs[b] == c) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

void AppendGlyph(std::string& out, uint8_t byte) { pc::appendUtf8(out, pc::cp437Glyph(byte)); }

}  // namespace helpsource
