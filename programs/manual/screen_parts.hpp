#pragma once
// What TXDOCS's screens are made of: windows, the status line on row 25, the
// brown background pattern, texts at a row and column, and waiting for a key.
#include <array>
#include <string>
#include <string_view>

#include "screen/kit.hpp"

namespace manual {

constexpr int kWindowColour = 112;      // black on white: windows, bars, prompts
constexpr int kTitleColour = 116;       // red on white: the title on the title screen
constexpr int kFieldColour = 127;       // bright white on white: the print dialog's fields
constexpr int kTextColour = 7;          // grey on black: the manual's text
constexpr int kBackgroundColour = 6;    // brown on black
constexpr int kKeepColour = 255;        // text over a window, its colours kept

constexpr int kScreenRows = 25;
constexpr int kStatusRow = 25;

class DocsScreen {
 public:
  DocsScreen(pc::Machine& machine, screen::Kit& kit);

  screen::Kit& kit() { return kit_; }

  // Rows 1 to 25 in the background pattern.
  void drawBackground();
  // A filled rectangle framed by a single line, all in one attribute.
  void window(int top, int left, int bottom, int right, int attribute);
  // A single-line frame only.
  void frame(int top, int left, int bottom, int right, int attribute);
  // The text at (row, column) of the active page, through the cursor.
  void writeAt(int row, int column, std::string_view text, int attribute);
  // Row 25: a blank, the message, blanks to column 80, in the window colour.
  void statusLine(std::string_view message);
  // Polls the keyboard until a key comes.
  screen::KeyCode waitKey();
  // The bell, through the BIOS teletype.
  void beep();
  // The whole screen blank in grey on black, the cursor at the top left.
  void clear();

 private:
  pc::Machine& machine_;
  screen::Kit& kit_;
  std::array<std::string, 4> background_;
};

// An 80-character bar: a blank in column 1 and text from column 2.
std::string Bar(std::string_view text);

// A number with one leading blank, as the pager and the print dialog show it.
std::string NumberText(int n);
// The same cut or padded with blanks to three characters.
std::string NumberField(int n);

// The number in an edited field: leading blanks skipped, an optional minus
// sign, blanks between digits skipped, ended by any other character; 0
// without digits.
int ReadNumber(std::string_view field);

}  // namespace manual
