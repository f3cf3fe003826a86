#pragma once
// The terminal the measurements and the tests read a program's output with:
// libvterm, as the host models a Linux program's terminal
// (host/foreground/terminal_model.hpp), of a fixed size. It tells which
// character and which look every cell holds, so that the comparison sees
// when a program's first screen is complete and the tests see what the
// painter's bytes show.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/foreground/terminal_model.hpp"

namespace txbench {

// Renditions of a cell, as bits: those libvterm keeps.
enum TerminalRendition : uint8_t {
  kBoldCell = 1, kUnderlineCell = 2, kBlinkCell = 4, kReverseCell = 8, kItalicCell = 16, kStruckCell = 32
};

struct TerminalCell {
  char32_t character = U' ';
  uint32_t foreground = 0;  // 0: the terminal's own; else 1 + colour number (0x1000 + RGB for direct colour)
  uint32_t background = 0;
  uint8_t renditions = 0;   // TerminalRendition bits
  bool operator==(const TerminalCell&) const = default;
};

class ReferenceTerminal {
 public:
  ReferenceTerminal(int rows, int columns)
      : model_(std::make_unique<foreground::TerminalModel>(columns, rows, foreground::TerminalModel::Sender{})) {}

  // Interprets bytes a program wrote; sequences may be split across calls.
  void feed(std::string_view bytes) { model_->feed(bytes.data(), bytes.size()); }

  int rows() const { return model_->rows(); }
  int columns() const { return model_->columns(); }
  TerminalCell cell(int row, int column) const;
  // The characters of a row (0-based) as UTF-8.
  std::string rowText(int row) const;
  // True when some row holds text.
  bool shows(std::string_view text) const;
  // The cursor (0-based) and whether it is shown (DECTCEM, mode ?25).
  int cursorRow() const { return model_->cursor().row; }
  int cursorColumn() const { return model_->cursor().col; }
  bool cursorVisible() const { return model_->cursorVisible(); }

 private:
  std::unique_ptr<foreground::TerminalModel> model_;  // held apart: libvterm calls back to its address
};

}  // namespace txbench
