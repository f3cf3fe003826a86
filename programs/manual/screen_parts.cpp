/*
 * Screen output for the manual viewer, drawn through the kit, except for the bell, which goes
 * straight to INT 10h. The constructor builds four 80-character lines once; drawBackground repeats
 * them down the screen, and windows and texts then go on top, so the order of calls decides what
 * stays visible. Rows and columns count from 1, while string positions count from 0. The free
 * functions turn text and numbers into fixed-width fields, and ReadNumber turns an edited field
 * back into a number.
 */
#include "programs/manual/screen_parts.hpp"

namespace manual {

namespace {

constexpr int kColumns = 80;
constexpr char kDiamond = 4;
constexpr std::array<int, 4> kMotifColumns{2, 23, 44, 65};
constexpr int kPatternColumn = 12;  // where line 2 repeats the motif line
constexpr size_t kPatternLength = 60;

// Line 4 of the pattern: the diamond-framed name at four places.
std::string MotifLine() {
  // The line starts at full width and each motif replaces as many characters as it has, so the
  // length stays 80. A motif is 13 characters long; the last one covers columns 65 to 77.
  std::string line(kColumns, ' ');
  std::string motif = std::string(1, kDiamond) + " Kestrelby " + std::string(1, kDiamond);
  for (int column : kMotifColumns) line.replace(static_cast<size_t>(column - 1), motif.size(), motif);
  return line;
}

}  // namespace

DocsScreen::DocsScreen(pc::Machine& machine, screen::Kit& kit) : machine_(machine), kit_(kit) {
  std::string blank(kColumns, ' ');
  std::string motif = MotifLine();
  std::string second = blank;
  second.replace(kPatternColumn - 1, kPatternLength, motif.substr(0, kPatternLength));
  background_ = {blank, second, blank, motif};
}

void DocsScreen::drawBackground() {
  // Row 1 takes entry 0 and row 4 the full motif line; row 25 gives 24 % 4 = 0, a blank line.
  for (int row = 1; row <= kScreenRows; ++row) writeAt(row, 1, background_[(row - 1) % 4], kBackgroundColour);
}

void DocsScreen::window(int top, int left, int bottom, int right, int attribute) {
  kit_.FillRect(top, left, bottom, right, attribute, 0);
  frame(top, left, bottom, right, attribute);
}

void DocsScreen::frame(int top, int left, int bottom, int right, int attribute) {
  kit_.DrawBox(top, left, bottom, right, 1, attribute, 0);
}

void DocsScreen::writeAt(int row, int column, std::string_view text, int attribute) {
  kit_.MoveCursor(row, column);
  kit_.PrintAttr(text, attribute);
}

void DocsScreen::statusLine(std::string_view message) { writeAt(kStatusRow, 1, Bar(message), kWindowColour); }

screen::KeyCode DocsScreen::waitKey() {
  screen::KeyCode key = 0;
  while (key == 0) key = kit_.ReadKey();
  return key;
}

void DocsScreen::beep() {
  pc::Regs r;
  // AH = 0Eh selects the teletype function and AL = 07h is the bell.
  r.ax = 0x0E07;  // teletype output of the bell character
  r.bx = 0;
  machine_.interrupt(0x10, r);
}

void DocsScreen::clear() {
  kit_.FillRect(1, 1, kScreenRows, kColumns, kTextColour, 0);
  kit_.MoveCursor(1, 1);
}

std::string Bar(std::string_view text) {
  // Cutting at 79 leaves room for the leading blank, so a long text cannot run past column 80.
  std::string bar = " " + std::string(text.substr(0, kColumns - 1));
  bar.resize(kColumns, ' ');
  return bar;
}

std::string NumberText(int n) { return " " + std::to_string(n); }

// The leading blank leaves room for two digits: 7 becomes " 7 " and 42 becomes " 42".
std::string NumberField(int n) {
  std::string field = NumberText(n);
  field.resize(3, ' ');
  return field;
}

int ReadNumber(std::string_view field) {
  size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = field[i] == '-';
  if (negative) ++i;
  int value = 0;
  for (; i < field.size(); ++i) {
    char c = field[i];
    // Blanks may stay behind where digits were edited: " 4 2" reads as 42, while "12x3" stops at x
    // and gives 12.
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace manual
