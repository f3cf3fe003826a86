#pragma once
// Where the editor's own windows stand on the 80 x 25 screen, for drawing
// them and for telling where a click lands.
namespace editor {

constexpr int kListTop = 2, kListBottom = 23, kListLeft = 2, kListRight = 79;
constexpr int kListRows = kListBottom - kListTop - 1;  // screens shown at once
constexpr int kColoursTop = 7, kColoursLeft = 14, kColoursBottom = 17, kColoursRight = 65;
constexpr int kGlyphsTop = 3, kGlyphsLeft = 22, kGlyphsBottom = kGlyphsTop + 18, kGlyphsRight = kGlyphsLeft + 35;

}  // namespace editor
