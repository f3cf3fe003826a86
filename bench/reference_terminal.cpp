/*
 * Turns libvterm's cells into plain comparable values and searches the screen as text. shows()
 * builds on rowText(), and that on cell(), so each query reads the model's current state.
 */
#include "bench/reference_terminal.hpp"

#include "pc/script/cp437.hpp"

namespace txbench {

namespace {

constexpr uint32_t kDirectColour = 0x1000;

// Defaults are tested first, since libvterm flags them on top of an indexed or RGB value. Index 7
// gives 8, and indexed colours end at 256, below the direct ones; RGB 1, 2, 3 gives 0x11203.
uint32_t ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return 1u + colour.indexed.idx;
  return kDirectColour + (static_cast<uint32_t>(colour.rgb.red) << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

uint8_t Renditions(const VTermScreenCellAttrs& a) {
  uint8_t r = 0;
  if (a.bold) r |= kBoldCell;
  if (a.underline) r |= kUnderlineCell;
  if (a.blink) r |= kBlinkCell;
  if (a.reverse) r |= kReverseCell;
  if (a.italic) r |= kItalicCell;
  if (a.strike) r |= kStruckCell;
  return r;
}

}  // namespace

TerminalCell ReferenceTerminal::cell(int row, int column) const {
  VTermScreenCell c = model_->cell(row, column);
  TerminalCell cell;
  // An empty cell has 0 here and keeps the default space, so columns stay aligned in rowText.
  if (c.chars[0] != 0) cell.character = c.chars[0];
  cell.foreground = ColourNumber(c.fg, true);
  cell.background = ColourNumber(c.bg, false);
  cell.renditions = Renditions(c.attrs);
  return cell;
}

std::string ReferenceTerminal::rowText(int row) const {
  std::string text;
  for (int c = 0; c < columns(); ++c) pc::appendUtf8(text, cell(row, c).character);
  return text;
}

// Rows are searched singly, so text wrapped across two rows is not found.
bool ReferenceTerminal::shows(std::string_view text) const {
  for (int r = 0; r < rows(); ++r)
    if (rowText(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace txbench
