// The terminal painter's hot paths on xterm-256color: the expansion of the
// parameterised strings a frame asks for (cursor addresses, colours and
// repeats over a screen's rows, columns and colours), by the host and by
// terminfo's tiparm alone for comparison; a first frame of a screen of many
// colours, painted afresh; and a frame of changes after it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/paint/painter.hpp"
#include "host/paint/terminal_capabilities.hpp"

// Last: term.h's names of capabilities are macros (columns, lines ...).
#include <curses.h>
#include <term.h>

namespace {

struct Call {
  const std::string* format;
  int first, second;
};

const host::TerminalCapabilities& Xterm() {
  static const host::TerminalCapabilities caps = [] {
    std::optional<host::TerminalCapabilities> found = host::capabilitiesOfType("xterm-256color");
    // Set up as the host has it, for tiparm.
    if (!found || !host::setUpTerminfo("xterm-256color", 1)) std::abort();
    return *found;
  }();
  return caps;
}

// What a frame asks for: addresses over the screen, every colour, repeats.
std::vector<Call> FrameCalls(const host::TerminalCapabilities& caps) {
  std::vector<Call> calls;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; column += 9) calls.push_back({&caps.cursorAddress, row, column});
  for (int colour = 0; colour < 16; ++colour) calls.push_back({&caps.foreground, colour, 0});
  for (int colour = 0; colour < 8; ++colour) calls.push_back({&caps.background, colour, 0});
  for (int count = 2; count < 80; count += 11) calls.push_back({&caps.repeat, 'x', count});
  for (int column = 0; column < 80; column += 13) calls.push_back({&caps.columnAddress, column, 0});
  return calls;
}

void HostExpansion(benchmark::State& state) {
  std::vector<Call> calls = FrameCalls(Xterm());
  for (auto _ : state)
    for (const Call& c : calls) benchmark::DoNotOptimize(host::expand(*c.format, c.first, c.second));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}
BENCHMARK(HostExpansion);

void TiparmExpansion(benchmark::State& state) {
  std::vector<Call> calls = FrameCalls(Xterm());
  for (auto _ : state)
    for (const Call& c : calls)
      benchmark::DoNotOptimize(std::string(tiparm(c.format->c_str(), c.first, c.second, 0, 0, 0, 0, 0, 0, 0)));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}
BENCHMARK(TiparmExpansion);

// Many attributes and characters: a pen change and often a move at each cell.
pc::TextScreen Mixed(int shift) {
  pc::TextScreen s;
  s.cells.resize(2000);
  for (int i = 0; i < 2000; ++i)
    s.cells[static_cast<size_t>(i)] = static_cast<uint16_t>(((i * 13 + shift) % 256) << 8 | (i * 37 + 11) % 256);
  return s;
}

void FirstFrame(benchmark::State& state) {
  pc::TextScreen screen = Mixed(5);
  std::string out;
  for (auto _ : state) {
    host::ScreenPainter painter(Xterm(), false);
    out.clear();
    painter.paint(screen, {25, 80}, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(FirstFrame);

// Every third row of the screen changed.
void ChangedRows(benchmark::State& state) {
  pc::TextScreen screens[2] = {Mixed(5), Mixed(5)};
  for (size_t i = 0; i < 2000; i += 240)
    for (size_t k = i; k < i + 80; ++k) screens[1].cells[k] = static_cast<uint16_t>(screens[1].cells[k] ^ 0x1F01);
  host::ScreenPainter painter(Xterm(), false);
  std::string out;
  painter.paint(screens[0], {25, 80}, out);
  int next = 1;
  for (auto _ : state) {
    out.clear();
    painter.paint(screens[next], {25, 80}, out);
    benchmark::DoNotOptimize(out);
    next ^= 1;
  }
}
BENCHMARK(ChangedRows);

}  // namespace
