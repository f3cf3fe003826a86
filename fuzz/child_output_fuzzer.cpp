// A Linux child's output on its way to the terminal: the output filter and
// libvterm's model of the child's terminal (the foreground's passage) over
// any bytes, in slices of any size, with output taken or dropped as the
// host does while a resident program is up, and the screen given back. The
// model's cursor stays on its screen, and what reaches the terminal never
// switches its screen, resets it or changes what it reports: those are the
// host's. Every eighth slice the terminal is resized, to each size of a
// table in turn, as a user resizes it while the child writes.
// Input: the slice size less one (1 byte), which slices are dropped (1
// byte, a bit for each slice number modulo 8), then the child's output.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "tests/host/foreground/bare_passage.hpp"

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr std::array<host::TerminalSize, 4> kResizes{{{40, 120}, {24, 80}, {60, 200}, {25, 80}}};

// Sequences only the host sends to the terminal.
constexpr std::array<std::string_view, 9> kHostsOwn{
    "\033[?1049h", "\033[?1049l", "\033[?47h", "\033[?1000h", "\033[?1002h",
    "\033[?1003h", "\033[?1006h", "\033[?2004h", "\033c"};

void CheckTerminalOutput(const std::string& out) {
  for (std::string_view own : kHostsOwn)
    txfuzz::Check(out.find(own) == std::string::npos, "the child's output keeps to what is the child's");
}

void CheckModel(const foreground::TerminalPassage& passage) {
  host::TerminalSize size = passage.size();
  VTermPos cursor = passage.model().cursor();
  txfuzz::Check(cursor.row >= 0 && cursor.row < size.rows && cursor.col >= 0 && cursor.col <= size.columns,
                "the model's cursor is on its screen");
  const foreground::TerminalModes& modes = passage.modes();
  txfuzz::Check(modes.top >= 0 && modes.top < size.rows && modes.bottom < size.rows,
                "the scrolling region is on the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  size_t slice = size_t{in.byte()} + 1;
  uint8_t dropped = in.byte();
  std::string output = txfuzz::AsText(in.rest());

  foreground::BarePassage passage(kColumns, kRows);
  for (size_t at = 0, number = 0; at < output.size(); at += slice, ++number) {
    passage.feed(output.data() + at, std::min(slice, output.size() - at));
    if (dropped >> (number % 8) & 1) {
      passage.dropOutput();
    } else {
      CheckTerminalOutput(passage.takeOutput());
    }
    CheckModel(passage);
    if (number % 8 == 7) {
      passage.resize(kResizes[number / 8 % kResizes.size()]);
      CheckModel(passage);
    }
  }
  std::string back;
  host::TerminalSize last = passage.size();
  passage.giveBack(std::vector<bool>(static_cast<size_t>(last.rows), true), back);
  passage.leaveToPainter(back);
  CheckTerminalOutput(back);
  for (int row = 0; row < last.rows; ++row)
    for (int column = 0; column < last.columns; ++column) passage.model().cell(row, column);
  return 0;
}
