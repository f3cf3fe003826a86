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

struct TerminalCell {
  char32_t character = U' ';
  uint32_t look = 0;  // colours and renditions, packed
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
  uint32_t renditions_ = 0;  // bits: bold, underline, blink, reverse, dim, italic, invisible
  char32_t last_ = U' ';

  State state_ = State::Ground;
  std::string sequence_;  // parameters and intermediates of a CSI
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace txbench
