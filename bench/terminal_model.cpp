/*
 * Turns a byte stream into a grid of cells by running a small state machine over it. The state,
 * the partial control sequence and the partial UTF-8 character are members, so parsing resumes
 * where the previous call stopped. Printable characters go into the grid at the cursor with the
 * current colours and renditions, while control bytes and finished sequences move the cursor,
 * erase, scroll or change those attributes. Rows and columns are 0-based, and the scrolling region
 * from top_ to bottom_ includes both ends.
 */
#include "bench/terminal_model.hpp"

#include <algorithm>
#include <cstdlib>

#include "pc/script/cp437.hpp"

namespace txbench {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;
constexpr int kTabWidth = 8;

}  // namespace

TerminalModel::TerminalModel(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)), bottom_(rows - 1) {}

void TerminalModel::feed(std::string_view bytes) {
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and fail
  // the range tests in byte().
  for (char c : bytes) byte(static_cast<uint8_t>(c));
}

std::string TerminalModel::rowText(int row) const {
  std::string text;
  for (int c = 0; c < columns_; ++c) pc::appendUtf8(text, cell(row, c).character);
  return text;
}

bool TerminalModel::shows(std::string_view text) const {
  // Each row is searched by itself, so text that wraps onto a second row is not found.
  for (int r = 0; r < rows_; ++r)
    if (rowText(r).find(text) != std::string::npos) return true;
  return false;
}

int TerminalModel::cellsDifferingFrom(const TerminalModel& other) const {
  int count = 0;
  // Cells are paired by index, so the count is meaningful for models of equal size; cells beyond
  // the shorter grid are not counted.
  for (size_t i = 0; i < cells_.size() && i < other.cells_.size(); ++i) count += cells_[i] == other.cells_[i] ? 0 : 1;
  return count;
}

void TerminalModel::byte(uint8_t b) {
  switch (state_) {
    case State::Ground:
      if (b == kEscape) {
        state_ = State::Escape;
      } else if (b < 0x20 || b == 0x7F) {
        control(b);
      } else if (b < 0x80) {
        print(b);
      } else if ((b & 0xC0) == 0x80) {
        // A continuation byte without a lead byte before it is dropped.
        if (utf8Left_ > 0) {
          // Each continuation byte adds six bits. E2 94 80 starts as 2, becomes 0x94, then 0x2500,
          // which is printed once no bytes are left to come.
          utf8_ = utf8_ << 6 | (b & 0x3F);
          if (--utf8Left_ == 0) print(utf8_);
        }
      } else {
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits: 0xE2
        // gives 2 and the mask 0x0F.
        utf8Left_ = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
        utf8_ = b & (0x3F >> utf8Left_);
      }
      return;
    case State::Escape:
      escape(b);
      return;
    case State::EscapeCharset:
      // The byte after the introducer only names a character set; swallowing it here keeps it from
      // being printed.
      state_ = State::Ground;
      return;
    case State::Csi:
      // A byte from 0x40 to 0x7E ends the sequence and selects the operation; those before it are
      // collected for parameter() and selectRendition().
      if (b >= 0x40 && b <= 0x7E) {
        csi(b);
        state_ = State::Ground;
      } else {
        sequence_ += static_cast<char>(b);
      }
      return;
    case State::Osc:
      if (b == kBell) state_ = State::Ground;
      // The string ends at a bell or at ESC \, so an ESC needs one more byte to decide.
      if (b == kEscape) state_ = State::OscEscape;
      return;
    case State::OscEscape:
      state_ = b == '\\' ? State::Ground : State::Osc;
      return;
    case State::Dcs:
      if (b == kEscape) state_ = State::DcsEscape;
      return;
    case State::DcsEscape:
      state_ = b == '\\' ? State::Ground : State::Dcs;
      return;
  }
}

void TerminalModel::control(uint8_t b) {
  switch (b) {
    case '\r':
      column_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
    case 0x0B:
    case 0x0C:
      lineFeed();
      break;
    case '\b':
      if (column_ > 0) --column_;
      wrapPending_ = false;
      break;
    case '\t':
      // Moves to the next multiple of 8, stopping at the last column: from 5 to 8, from 8 to 16,
      // and from 76 on 80 columns to 79.
      column_ = std::min(columns_ - 1, (column_ / kTabWidth + 1) * kTabWidth);
      break;
    default:
      break;  // bell, shift in and out: nothing on the screen
  }
}

void TerminalModel::escape(uint8_t b) {
  // Set first, so that a two-byte sequence ends here and the cases that expect more bytes override
  // it.
  state_ = State::Ground;
  switch (b) {
    case '[':
      sequence_.clear();
      state_ = State::Csi;
      break;
    case ']':
      state_ = State::Osc;
      break;
    case 'P':
      state_ = State::Dcs;
      break;
    case '(':
    case ')':
    case '*':
    case '+':
    case '#':
      state_ = State::EscapeCharset;
      break;
    case '7':
      // The saved position is shared with CSI s and CSI u.
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case '8':
      row_ = savedRow_;
      column_ = savedColumn_;
      wrapPending_ = false;
      break;
    case 'D':
      lineFeed();
      break;
    case 'E':
      column_ = 0;
      lineFeed();
      break;
    case 'M':
      reverseIndex();
      break;
    case 'c':
      *this = TerminalModel(rows_, columns_);
      break;
    default:
      break;  // keypad modes and the like
  }
}

// Finds parameter k (0-based) by stepping over k semicolons from the first digit or separator,
// which skips a private prefix. In "?25;1049", k = 1 gives 1049. A missing or empty parameter
// gives the fallback.
int TerminalModel::parameter(size_t k, int fallback) const {
  size_t start = sequence_.find_first_of("0123456789;:");
  if (start == std::string::npos) return fallback;
  size_t at = start;
  for (size_t i = 0; i < k; ++i) {
    at = sequence_.find(';', at);
    if (at == std::string::npos) return fallback;
    ++at;
  }
  if (at >= sequence_.size() || sequence_[at] < '0' || sequence_[at] > '9') return fallback;
  int value = std::atoi(sequence_.c_str() + at);
  // Zero counts as omitted, so a movement by 0 moves by 1; callers that need a real zero pass 0 as
  // the fallback.
  return value == 0 ? fallback : value;
}

void TerminalModel::csi(uint8_t final) {
  bool privateMode = !sequence_.empty() && (sequence_[0] == '?' || sequence_[0] == '>' || sequence_[0] == '=');
  int n = parameter(0, 1);
  switch (final) {
    // The region's top stops the cursor only if it started at or below it. With top_ = 5 and n =
    // 4, row 7 stops at 5, while row 3 goes on to -1 and is clamped to 0.
    case 'A': row_ -= n; if (row_ < top_ && row_ + n >= top_) row_ = top_; break;
    case 'B': case 'e': row_ += n; if (row_ > bottom_ && row_ - n <= bottom_) row_ = bottom_; break;
    // Movements may leave the grid for the moment; clampCursor() at the end brings them back.
    case 'C': case 'a': column_ += n; break;
    case 'D': column_ -= n; break;
    case 'E': row_ += n; column_ = 0; break;
    case 'F': row_ -= n; column_ = 0; break;
    case 'G': case '`': column_ = n - 1; break;
    case 'd': row_ = n - 1; break;
    case 'H': case 'f': row_ = parameter(0, 1) - 1; column_ = parameter(1, 1) - 1; break;
    case 'J': {
      if (privateMode) break;
      int mode = parameter(0, 0);
      if (mode == 0) {
        eraseCells(row_, column_, columns_ - 1);
        for (int r = row_ + 1; r < rows_; ++r) eraseCells(r, 0, columns_ - 1);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) eraseCells(r, 0, columns_ - 1);
        eraseCells(row_, 0, column_);
      } else {
        for (int r = 0; r < rows_; ++r) eraseCells(r, 0, columns_ - 1);
      }
      break;
    }
    case 'K': {
      if (privateMode) break;
      int mode = parameter(0, 0);
      if (mode == 0) eraseCells(row_, column_, columns_ - 1);
      if (mode == 1) eraseCells(row_, 0, column_);
      if (mode == 2) eraseCells(row_, 0, columns_ - 1);
      break;
    }
    case 'X': eraseCells(row_, column_, std::min(columns_ - 1, column_ + n - 1)); break;
    case 'L': if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n); column_ = 0; break;
    case 'M': if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n); column_ = 0; break;
    case 'S': scrollUp(top_, bottom_, n); break;
    case 'T': if (!privateMode) scrollDown(top_, bottom_, n); break;
    case 'P': {
      // Copies left to right, so each source cell is read before it is overwritten.
      for (int c = column_; c < columns_; ++c) at(row_, c) = c + n < columns_ ? at(row_, c + n) : blank();
      break;
    }
    case '@': {
      // Copies right to left for the same reason, since the cells here move right.
      for (int c = columns_ - 1; c >= column_; --c) at(row_, c) = c - n >= column_ ? at(row_, c - n) : blank();
      break;
    }
    case 'b': for (int i = 0; i < n; ++i) print(last_); break;
    case 'r':
      if (privateMode) break;
      top_ = parameter(0, 1) - 1;
      bottom_ = parameter(1, rows_) - 1;
      // A region needs at least two rows within the screen; otherwise the whole screen scrolls.
      if (top_ < 0 || bottom_ >= rows_ || top_ >= bottom_) { top_ = 0; bottom_ = rows_ - 1; }
      row_ = 0;
      column_ = 0;
      break;
    case 's': savedRow_ = row_; savedColumn_ = column_; break;
    case 'u': row_ = savedRow_; column_ = savedColumn_; break;
    case 'h':
    case 'l':
      // Entering or leaving the alternate screen shows a cleared screen.
      if (privateMode && (parameter(0, 0) == 1049 || parameter(0, 0) == 47 || parameter(0, 0) == 1047)) {
        // Uses default cells rather than blank(), so the current background does not colour the
        // cleared screen.
        std::fill(cells_.begin(), cells_.end(), TerminalCell{});
      }
      // One sequence may set several modes, so the first eight parameters are searched for the
      // cursor's.
      for (size_t k = 0; privateMode && k < 8; ++k)
        if (parameter(k, 0) == 25) cursorVisible_ = final == 'h';
      break;
    case 'm': if (!privateMode) selectRendition(); break;
    default: break;  // reports and modes that change nothing shown
  }
  // Renditions and modes leave a pending wrap; so does rep, which writes.
  if (final != 'm' && final != 'h' && final != 'l' && final != 'b') wrapPending_ = false;
  // print() and the erasing code index the grid by the cursor without a check, so it must be
  // inside again before the next byte.
  clampCursor();
}

void TerminalModel::selectRendition() {
  std::vector<int> values;
  size_t at = 0;
  // The <= makes an empty sequence yield one value, 0, so a bare CSI m resets everything.
  while (at <= sequence_.size()) {
    size_t end = sequence_.find_first_of(";:", at);
    if (end == std::string::npos) end = sequence_.size();
    values.push_back(std::atoi(sequence_.substr(at, end - at).c_str()));
    at = end + 1;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    int v = values[i];
    if (v == 0) { foreground_ = background_ = renditions_ = 0; }
    else if (v == 1) renditions_ |= kBoldCell;
    else if (v == 2) renditions_ |= kDimCell;
    else if (v == 3) renditions_ |= kItalicCell;
    else if (v == 4) renditions_ |= kUnderlineCell;
    else if (v == 5 || v == 6) renditions_ |= kBlinkCell;
    else if (v == 7) renditions_ |= kReverseCell;
    else if (v == 8) renditions_ |= kHiddenCell;
    else if (v == 22) renditions_ &= static_cast<uint8_t>(~(kBoldCell | kDimCell));
    else if (v == 23) renditions_ &= static_cast<uint8_t>(~kItalicCell);
    else if (v == 24) renditions_ &= static_cast<uint8_t>(~kUnderlineCell);
    else if (v == 25) renditions_ &= static_cast<uint8_t>(~kBlinkCell);
    else if (v == 27) renditions_ &= static_cast<uint8_t>(~kReverseCell);
    else if (v == 28) renditions_ &= static_cast<uint8_t>(~kHiddenCell);
    else if (v >= 30 && v <= 37) foreground_ = static_cast<uint32_t>(1 + v - 30);
    else if (v == 39) foreground_ = 0;
    else if (v >= 40 && v <= 47) background_ = static_cast<uint32_t>(1 + v - 40);
    else if (v == 49) background_ = 0;
    else if (v >= 90 && v <= 97) foreground_ = static_cast<uint32_t>(1 + 8 + v - 90);
    else if (v >= 100 && v <= 107) background_ = static_cast<uint32_t>(1 + 8 + v - 100);
    else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? foreground_ : background_) = static_cast<uint32_t>(1 + values[i + 2]);
      // Skips the operands, which would otherwise be read as renditions of their own; 38;5;196
      // stores 197 as the foreground.
      i += 2;
    } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      // Packs red, green and blue into one number: 255, 128, 0 gives 0xFF8000, stored as 0xFF9000.
      uint32_t rgb = static_cast<uint32_t>(values[i + 2] << 16 | values[i + 3] << 8 | values[i + 4]);
      (v == 38 ? foreground_ : background_) = 0x1000 + rgb;
      i += 4;
    }
  }
}

TerminalCell TerminalModel::blank() const {
  // Erasing fills with the current background (xterm's background colour erase).
  return {U' ', 0, background_, 0};
}

void TerminalModel::print(char32_t c) {
  // Filling the last column leaves the cursor there and only marks a wrap. The next character
  // performs it, so a full bottom row does not scroll by itself.
  if (wrapPending_) {
    column_ = 0;
    lineFeed();
  }
  at(row_, column_) = {c, foreground_, background_, renditions_};
  last_ = c;
  if (column_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void TerminalModel::lineFeed() {
  wrapPending_ = false;
  // Only the region's bottom row scrolls. Below the region the cursor moves down until the last
  // row and then stays.
  if (row_ == bottom_) {
    scrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void TerminalModel::reverseIndex() {
  wrapPending_ = false;
  if (row_ == top_) {
    scrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

void TerminalModel::scrollUp(int top, int bottom, int count) {
  // Goes from the top down, so rows are read before they are replaced. A count beyond the region's
  // height blanks all of it.
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < columns_; ++c) at(r, c) = r + count <= bottom ? at(r + count, c) : blank();
}

void TerminalModel::scrollDown(int top, int bottom, int count) {
  // Goes from the bottom up, because the source rows lie above their targets.
  for (int r = bottom; r >= top; --r)
    for (int c = 0; c < columns_; ++c) at(r, c) = r - count >= top ? at(r - count, c) : blank();
}

void TerminalModel::eraseCells(int row, int from, int to) {
  // Both ends are included and limited to the row; nothing happens if from is past to.
  for (int c = std::max(0, from); c <= std::min(columns_ - 1, to); ++c) at(row, c) = blank();
}

void TerminalModel::clampCursor() {
  row_ = std::clamp(row_, 0, rows_ - 1);
  column_ = std::clamp(column_, 0, columns_ - 1);
}

}  // namespace txbench
