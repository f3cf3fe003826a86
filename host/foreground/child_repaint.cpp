#include "host/foreground/child_repaint.hpp"

#include "pc/script/cp437.hpp"

namespace foreground {

namespace {

// Found in the second column of a wide glyph. Nothing is written for it, since writing the glyph
// already moved the cursor past it.
constexpr uint32_t kRightHalfOfWide = 0xFFFFFFFF;

// Takes 0-based positions, where the sequence counts from 1: (0, 0) gives 1;1.
std::string Cup(int row, int column) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

void AppendColour(const VTermColor& colour, bool foreground, std::string& sgr) {
  // A default colour needs no code, as the 0 that opens PenSequence has already chosen it.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    int i = colour.indexed.idx;
    // Foreground 3 gives 33, background 12 gives 100 + 12 - 8 = 104, and foreground 208 gives
    // 38;5;208.
    if (i < 8) sgr += ";" + std::to_string((foreground ? 30 : 40) + i);
    else if (i < 16) sgr += ";" + std::to_string((foreground ? 90 : 100) + i - 8);
    else sgr += (foreground ? ";38;5;" : ";48;5;") + std::to_string(i);
    return;
  }
  sgr += (foreground ? ";38;2;" : ";48;2;") + std::to_string(colour.rgb.red) + ";" + std::to_string(colour.rgb.green) +
         ";" + std::to_string(colour.rgb.blue);
}

bool SameColour(const VTermColor& a, const VTermColor& b) {
  // The type holds the default flags too, so a default colour differs from an explicit one of the
  // same value.
  if (a.type != b.type) return false;
  if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
  return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

bool SamePen(const VTermScreenCell& a, const VTermScreenCell& b) {
  const VTermScreenCellAttrs &x = a.attrs, &y = b.attrs;
  return x.bold == y.bold && x.underline == y.underline && x.italic == y.italic && x.blink == y.blink &&
         x.reverse == y.reverse && x.strike == y.strike && x.font == y.font && SameColour(a.fg, b.fg) &&
         SameColour(a.bg, b.bg);
}

// A cell erased with the default background (libvterm leaves no character
// there, where a written blank holds a space).
bool Erased(const VTermScreenCell& cell) {
  // A reversed blank shows its foreground colour, which a plain erase would lose.
  return cell.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && !cell.attrs.reverse;
}

void AppendCharacters(const VTermScreenCell& cell, std::string& out) {
  if (cell.chars[0] == 0) {
    out += ' ';
    return;
  }
  // A base character may be followed by combining ones; a full cell has no closing 0, hence the
  // bound.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) pc::appendUtf8(out, static_cast<char32_t>(cell.chars[i]));
}

// One row, whole: erased first; then each cell up to the last one not
// erased, with its pen where that changes. Erased cells are erased again
// (with their background) and stepped over, not written as blanks, as the
// terminal tells the two apart (a line's end is where its writing ends).
void RepaintRow(const TerminalModel& model, int row, std::string& out) {
  int end = model.columns();
  while (end > 0 && Erased(model.cell(row, end - 1))) --end;
  out += Cup(row, 0) + "\033[0m\033[K";
  bool penKnown = false;
  VTermScreenCell pen{};
  ExtraRendition penExtra;
  // Erased cells show only their background: their extra renditions do not matter.
  auto usePen = [&](const VTermScreenCell& cell, const ExtraRendition& extra) {
    if (penKnown && SamePen(cell, pen) && extra == penExtra) return;
    out += PenSequence(cell, extra);
    pen = cell;
    penExtra = extra;
    penKnown = true;
  };
  for (int column = 0; column < end;) {
    VTermScreenCell cell = model.cell(row, column);
    if (cell.chars[0] == 0) {
      int run = 1;
      while (column + run < end && model.cell(row, column + run).chars[0] == 0 &&
             SamePen(model.cell(row, column + run), cell))
        ++run;
      if (!Erased(cell)) {
        usePen(cell, penExtra);
        out += "\033[" + std::to_string(run) + "X";
      }
      out += "\033[" + std::to_string(run) + "C";
      column += run;
      continue;
    }
    if (cell.chars[0] != kRightHalfOfWide) {
      usePen(cell, model.extraAt(row, column));
      AppendCharacters(cell, out);
    }
    column += cell.width > 1 ? cell.width : 1;
  }
}

// Where the glyph before a pending wrap stands: the last column, or the
// column before it for a wide glyph.
int GlyphBeforeWrap(const TerminalModel& model, int row) {
  int last = model.columns() - 1;
  if (model.cell(row, last).chars[0] == kRightHalfOfWide && last > 0) return last - 1;
  return last;
}

void PlaceCursor(const TerminalModel& model, const TerminalModes& modes, std::string& out) {
  VTermPos at = model.cursor();
  int rowBase = modes.origin ? modes.top : 0;
  if (!modes.wrapPending) {
    out += Cup(at.row - rowBase, at.col);
    return;
  }
  int column = GlyphBeforeWrap(model, at.row);
  VTermScreenCell cell = model.cell(at.row, column);
  out += Cup(at.row - rowBase, column) + PenSequence(cell, model.extraAt(at.row, column));
  AppendCharacters(cell, out);
}

}  // namespace

std::string PenSequence(const VTermScreenCell& pen, const ExtraRendition& extra) {
  std::string sgr = "\033[0";
  const VTermScreenCellAttrs& a = pen.attrs;
  if (a.bold) sgr += ";1";
  if (a.italic) sgr += ";3";
  if (a.underline == VTERM_UNDERLINE_SINGLE) sgr += ";4";
  if (a.underline == VTERM_UNDERLINE_DOUBLE) sgr += ";4:2";
  if (a.underline == VTERM_UNDERLINE_CURLY) sgr += ";4:3";
  if (a.blink) sgr += ";5";
  if (a.reverse) sgr += ";7";
  if (a.strike) sgr += ";9";
  if (a.font) sgr += ";" + std::to_string(10 + a.font);
  AppendColour(pen.fg, true, sgr);
  AppendColour(pen.bg, false, sgr);
  return sgr + extra.parameters() + "m";
}

std::string LeaveToPainter(const TerminalModes& modes) {
  std::string out = "\033[0m";
  if (modes.shiftedOut) out += "\017";
  if (modes.g0 != 'B') out += "\033(B";
  if (modes.insert) out += "\033[4l";
  if (modes.origin) out += "\033[?6l";
  if (!modes.autowrap) out += "\033[?7h";
  if (modes.top != 0 || modes.bottom != -1) out += "\033[r";
  if (modes.g1 != 'B') out += "\033)B";
  if (modes.reverseScreen) out += "\033[?5l";
  if (modes.newline) out += "\033[20l";
  if (modes.cursorStyle != 0) out += "\033[0 q";
  return out;
}

std::string RepaintFromModel(const TerminalModel& model, const TerminalModes& modes, const std::vector<bool>& rows) {
  // Written from a known state: no insertion, absolute rows, ASCII, line
  // feeds that only feed lines.
  std::string out = "\033[0m\017\033(B\033[4l\033[20l\033[?6l\033[?7h\033[r";
  for (int row = 0; row < model.rows(); ++row)
    if (static_cast<size_t>(row) >= rows.size() || rows[static_cast<size_t>(row)]) RepaintRow(model, row, out);
  if (modes.top != 0 || modes.bottom != -1)
    out += "\033[" + std::to_string(modes.top + 1) + ";" + (modes.bottom < 0 ? std::string() : std::to_string(modes.bottom + 1)) + "r";
  if (modes.origin) out += "\033[?6h";
  PlaceCursor(model, modes, out);
  if (modes.g0 != 'B') out += std::string("\033(") + modes.g0;
  if (modes.g1 != 'B') out += std::string("\033)") + modes.g1;
  if (modes.shiftedOut) out += "\016";
  if (modes.insert) out += "\033[4h";
  if (!modes.autowrap) out += "\033[?7l";
  if (modes.newline) out += "\033[20h";
  out += modes.reverseScreen ? "\033[?5h" : "\033[?5l";
  if (modes.cursorStyle != 0) out += "\033[" + std::to_string(modes.cursorStyle) + " q";
  out += PenSequence(model.pen(), model.extraPen());
  out += model.cursorVisible() ? "\033[?25h" : "\033[?25l";
  return out;
}

}  // namespace foreground
