#pragma once
// The characters of screen cells as Unicode text: each byte of code page 437
// as the glyph a PC shows for it (the control codes included).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace webexport {

// The UTF-8 text of the characters of these cells.
std::string CellText(std::span<const uint16_t> cells);

// Bytes of code page 437 (a screen name, a text line) as the same glyphs.
std::string GlyphText(std::string_view bytes);

// The text of the cells, with &, <, > and " written for HTML.
std::string CellHtml(std::span<const uint16_t> cells);

// Text for HTML: &, <, > and " as entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace webexport
