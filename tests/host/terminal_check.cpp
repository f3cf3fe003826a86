/*
 * Puts what a terminal model shows and what a PC text screen should show into one cell form, and
 * reports in words where they part. The wanted side goes from screen cell through the looks to a
 * model cell, and is then held against the model's cell at the shifted position. A separate parser
 * rebuilds a PC screen from dump text, which can then serve as the wanted side.
 */
#include "terminal_check.hpp"

#include <map>
#include <sstream>
#include <vector>

#include "pc/script/cp437.hpp"

namespace hosttest {

namespace {

using txbench::TerminalCell;

bool seenAlike(const TerminalCell& shown, const TerminalCell& wanted) {
  if (shown.character != wanted.character || shown.background != wanted.background) return false;
  // Underline, blink and reverse still count on a blank, since they can show without a glyph.
  if (wanted.character == U' ')
    return (shown.renditions & ~txbench::kBoldCell) == (wanted.renditions & ~txbench::kBoldCell);
  return shown == wanted;
}

std::string describe(const TerminalCell& c) {
  std::string text;
  pc::appendUtf8(text, c.character);
  std::ostringstream out;
  out << "'" << text << "' fg " << c.foreground << " bg " << c.background << " renditions "
      << static_cast<int>(c.renditions);
  return out.str();
}

std::map<std::string, uint8_t> glyphBytes() {
  std::map<std::string, uint8_t> bytes;
  for (int b = 0; b < 256; ++b) {
    std::string glyph;
    pc::appendUtf8(glyph, pc::cp437Glyph(static_cast<uint8_t>(b)));
    // Bytes run upwards and a later one replaces an earlier one with the same glyph, so the
    // highest byte wins.
    bytes[glyph] = static_cast<uint8_t>(b);  // a blank is 20h, not 00h
  }
  return bytes;
}

}  // namespace

TerminalCell modelCell(const host::CellLook& look) {
  TerminalCell c;
  c.character = look.glyph;
  // The model keeps 0 for the default colour, so palette colours move up by one: pen -1 gives 0,
  // pen 0 gives 1, pen 7 gives 8.
  c.foreground = look.pen.foreground < 0 ? 0 : static_cast<uint32_t>(1 + look.pen.foreground);
  c.background = look.pen.background < 0 ? 0 : static_cast<uint32_t>(1 + look.pen.background);
  if (look.pen.renditions & host::kBold) c.renditions |= txbench::kBoldCell;
  if (look.pen.renditions & host::kBlink) c.renditions |= txbench::kBlinkCell;
  if (look.pen.renditions & host::kUnderline) c.renditions |= txbench::kUnderlineCell;
  if (look.pen.renditions & host::kReverse) c.renditions |= txbench::kReverseCell;
  return c;
}

std::string differences(const txbench::ReferenceTerminal& model, const pc::TextScreen& screen,
                        const host::CellLooks& looks, bool cursor) {
  return differences(model, screen, looks, host::ScreenPlace{0, 0, 0, screen.rows}, cursor);
}

std::string differences(const txbench::ReferenceTerminal& model, const pc::TextScreen& screen,
                        const host::CellLooks& looks, const host::ScreenPlace& place, bool cursor) {
  std::ostringstream out;
  int found = 0;
  for (int r = place.firstRow; r < place.firstRow + place.rows; ++r) {
    for (int c = 0; c < screen.columns; ++c) {
      TerminalCell wanted = modelCell(looks.of(screen.cell(r, c)));
      // With top 2, left 10 and firstRow 0, the screen's cell 4,9 is looked up at 6,19 of the
      // model.
      const TerminalCell& shown = model.cell(place.top + r - place.firstRow, place.left + c);
      if (seenAlike(shown, wanted)) continue;
      // Counting goes on past the five cells described, so the closing line gives the full total.
      if (++found <= 5)
        out << "row " << r << " column " << c << ": shows " << describe(shown) << ", wanted " << describe(wanted)
            << "\n";
    }
  }
  if (found > 5) out << "... " << found << " cells differ\n";
  if (!cursor) return out.str();
  // A cursor outside the rows shown must be hidden in the model, and its position is then not
  // compared.
  bool onScreen = screen.cursorRow >= place.firstRow && screen.cursorRow < place.firstRow + place.rows &&
                  screen.cursorColumn >= 0 && screen.cursorColumn < screen.columns;
  bool visible = screen.cursorVisible && onScreen;
  int row = place.top + screen.cursorRow - place.firstRow, column = place.left + screen.cursorColumn;
  if (model.cursorVisible() != visible) out << "the cursor is " << (visible ? "hidden" : "shown") << "\n";
  if (visible && (model.cursorRow() != row || model.cursorColumn() != column))
    out << "the cursor is at " << model.cursorRow() << "," << model.cursorColumn() << ", wanted at " << row << ","
        << column << "\n";
  return out.str();
}

pc::TextScreen screenFromDump(const std::string& dump) {
  static const std::map<std::string, uint8_t> bytes = glyphBytes();
  std::istringstream in(dump);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  pc::TextScreen s;
  s.cells.assign(2000, 0x0720);
  if (lines.size() < 2 * 25 + 3) return s;
  for (int r = 0; r < 25; ++r) {
    const std::string& text = lines[static_cast<size_t>(r)];
    const std::string& hex = lines[static_cast<size_t>(26 + r)];
    size_t at = 0;
    for (int c = 0; c < 80 && at < text.size(); ++c) {
      // A glyph may take several UTF-8 bytes, so the byte offset moves apart from the column:
      // continuation bytes (10xxxxxx) join the one before.
      size_t length = 1;
      while (at + length < text.size() && (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80) ++length;
      auto found = bytes.find(text.substr(at, length));
      uint8_t character = found == bytes.end() ? '?' : found->second;
      // Two hex digits per cell: column 3 reads digits 6 and 7.
      uint8_t attribute = static_cast<uint8_t>(std::stoi(hex.substr(static_cast<size_t>(2 * c), 2), nullptr, 16));
      s.cells[static_cast<size_t>(r * 80 + c)] = static_cast<uint16_t>(attribute << 8 | character);
      at += length;
    }
  }
  std::istringstream cursor(lines[52]);
  std::string word, shape;
  int row = 0, column = 0;
  cursor >> word >> row >> column >> shape;
  // The dump counts rows and columns from 1, the screen from 0.
  s.cursorRow = row - 1;
  s.cursorColumn = column - 1;
  s.cursorShape = static_cast<uint16_t>(std::stoi(shape, nullptr, 16));
  // Bit 2000h of the shape hides the cursor: 0607h shows it, 2607h does not.
  s.cursorVisible = (s.cursorShape & 0x2000) == 0;
  return s;
}

}  // namespace hosttest
