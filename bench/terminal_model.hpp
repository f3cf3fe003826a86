#pragma once
// A small model of an xterm-like terminal of fixed size: enough of its
// control sequences (cursor addressing, erasing, scrolling, insert and delete,
// repeat, colours and renditions) to know which character and which look
// every cell holds after a program's output. It lets the comparison see when a
// program's first screen is complete and count the cells a key changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace txbench {

// Renditions of a cell, as bits.
enum TerminalRendition : uint8_t {
  kBoldCell = 1, kUnderlineCell = 2, kBlinkCell = 4, kReverseCell = 8, kDimCell = 16, kItalicCell = 32, kHiddenCell = 64
};

struct TerminalCell {
  char32_t character = U' ';
  uint32_t foreground = 0;  // 0: the terminal's own; else 1 + colour number (0x1000 + RGB for direct colour)
  uint32_t background = 0;
  uint8_t renditions = 0;   // TerminalRendition bits
  bool operator==(const TerminalCell&) const = default;
};

class TerminalModel {
 public:
  TerminalModel(int rows, int columns);

  // Interprets bytes a program wrote; sequences may be split across calls.
  void feed(std::string_view bytes);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const TerminalCell& cell(int row, int column) const { return cells_[static_cast<size_t>(row * columns_ + column)]; }
  // The characters of a row (0-based) as UTF-8.
  std::string rowText(int row) const;
  // True when some row holds text.
  bool shows(std::string_view text) const;
  // The cells (character or look) that differ from another model's.
  int cellsDifferingFrom(const TerminalModel& other) const;
  // The cursor (0-based) and whether it is shown (DECTCEM, mode ?25).
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }

 private:
  enum class State { Ground, Escape, EscapeCharset, Csi, Osc, OscEscape, Dcs, DcsEscape };

  void byte(uint8_t b);
  void control(uint8_t b);
  void escape(uint8_t b);
  void csi(uint8_t final);
  void print(char32_t c);
  void lineFeed();
  void reverseIndex();
  void scrollUp(int top, int bottom, int count);
  void scrollDown(int top, int bottom, int count);
  void eraseCells(int row, int from, int to);
  void selectRendition();
  int parameter(size_t k, int fallback) const;
  void clampCursor();
  TerminalCell blank() const;
  TerminalCell& at(int row, int column) { return cells_[static_cast<size_t>(row * columns_ + column)]; }

  int rows_;
  int columns_;
  std::vector<TerminalCell> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  int top_ = 0;
  int bottom_;
  uint32_t foreground_ = 0;  // 0: default, else 1 + colour
  uint32_t background_ = 0;
  uint8_t renditions_ = 0;  // TerminalRendition bits
  char32_t last_ = U' ';
  bool cursorVisible_ = true;

  State state_ = State::Ground;
  std::string sequence_;  // parameters and intermediates of a CSI
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace txbench
