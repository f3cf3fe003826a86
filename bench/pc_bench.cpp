// The emulated PC's hot paths: a program polling an empty keyboard, and a
// whole text screen copied out of video memory and back.
#include <benchmark/benchmark.h>

#include <array>

#include "pc/core/machine.hpp"

namespace {

// Idle polls find nothing and end nothing: the poll loop can run as long as
// the measurement wants.
class NoInput : public pc::InputSource {
 public:
  void idle(pc::Machine&) override {}
};

void EmptyKeyboardPoll(benchmark::State& state) {
  auto machine = pc::boot();
  NoInput input;
  machine->setInputSource(&input);
  for (auto _ : state) {
    pc::Regs r;
    r.ax = 0x0100;
    machine->interrupt(0x16, r);
    benchmark::DoNotOptimize(r.zero);
  }
}
BENCHMARK(EmptyKeyboardPoll);

void ScreenCopy(benchmark::State& state) {
  auto machine = pc::boot();
  pc::Memory& memory = machine->memory();
  std::array<uint8_t, 4000> cells{};  // 2000 cells of an 80 x 25 screen
  for (auto _ : state) {
    memory.read(0xB800, 0x0000, cells);
    memory.write(0xB800, 0x1000, cells);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(cells.size()));
}
BENCHMARK(ScreenCopy);

}  // namespace
