#pragma once
// The characters of screen cells as Unicode text: each byte of code page 437
// as the glyph a PC shows for it (the control codes included).
#include <cstdint>
#include <span>
#include <string>

namespace webexport {

// The UTF-8 text of the characters of these cells.
std::string CellText(std::span<const uint16_t> cells);

// The same, with &, < and > written for HTML.
std::string CellHtml(std::span<const uint16_t> cells);

// Text for HTML: &, <, > and " as entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace webexport
