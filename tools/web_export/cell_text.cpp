/*
 * Turns code page 437 bytes, alone or taken out of screen cells, into UTF-8 glyphs, and escapes
 * text for HTML.
 */
#include "tools/web_export/cell_text.hpp"

#include "pc/script/cp437.hpp"

namespace webexport {

namespace {

uint8_t CharacterOf(uint16_t cell) { return static_cast<uint8_t>(cell & 0xFF); }

}  // namespace

std::string CellText(std::span<const uint16_t> cells) {
  std::string text;
  for (uint16_t cell : cells) pc::appendUtf8(text, pc::cp437Glyph(CharacterOf(cell)));
  return text;
}

std::string GlyphText(std::string_view bytes) {
  std::string text;
  // Where char is signed, B1h would be negative without the cast and name no glyph.
  for (char c : bytes) pc::appendUtf8(text, pc::cp437Glyph(static_cast<uint8_t>(c)));
  return text;
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Escaping comes last, so a cell holding `<` ends as an entity; UTF-8's multi-byte sequences
// contain no ASCII bytes to confuse it.
std::string CellHtml(std::span<const uint16_t> cells) { return HtmlEscaped(CellText(cells)); }

}  // namespace webexport
