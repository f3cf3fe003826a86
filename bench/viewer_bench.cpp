// The viewer core's hot paths inside the emulated PC: the expansion of a
// stored line, the composition of a loaded screen's window over the saved
// screen, one pass of the viewing loop with nothing to do (both builds), a
// change of screen (load the records and draw the window) in a file of two
// screens and in one of 32,767, and one guarded file read (seek and read with
// the critical-error handler in place).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "bench/many_screens.hpp"
#include "helpfile/help_data_writer.hpp"
#include "helpfile/text_expansion.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "tests/support/viewer_core/core_program.hpp"
#include "viewer/viewer_core.hpp"

namespace {

namespace fs = std::filesystem;

// Runs body over a file of that many screens, from a program that has opened it and shown screen 1.
void RunInMachine(benchmark::State& bench, viewer::CoreOptions options, txtest::CoreBody body, int screens = 2) {
  fs::path folder = fs::temp_directory_path() / ("tarvix-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<uint8_t> bytes = helpfile::WriteHelpData(txbench::ManyScreens(screens), 0);
  std::ofstream(folder / "BENCH.HLP", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
  auto machine = pc::boot();
  machine->dos().mount('C', folder);
  machine->dos().setDefaultDrive('C');
  if (txtest::RunViewerCore(*machine, "C:\\BENCH.HLP", options, std::move(body)) != 0)
    bench.SkipWithError("the help file did not open");
  fs::remove_all(folder);
}

void Expansion(benchmark::State& bench) {
  const std::string stored =
      helpfile::EncodeText("  Tab, arrows or a first letter select a link;        Enter follows it.").value();
  for (auto _ : bench) {
    // Expansion changes the string in place, so each pass needs a fresh copy, and the measured
    // time includes making it.
    std::string text = stored;
    helpfile::TxExpandText(text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(Expansion);

void ScreenComposition(benchmark::State& bench, viewer::CoreOptions options) {
  RunInMachine(bench, options, [&](pc::Machine&, viewer::ViewerCore& core, viewer::ViewerState& state) {
    for (auto _ : bench) core.DrawWindow(state.view, state.savedScreen, false);
  });
}
BENCHMARK_CAPTURE(ScreenComposition, Ltxo, viewer::kRoutineOptions);
BENCHMARK_CAPTURE(ScreenComposition, Ltxom, viewer::kRoutineMouseOptions);

void IdlePass(benchmark::State& bench, viewer::CoreOptions options) {
  RunInMachine(bench, options, [&](pc::Machine&, viewer::ViewerCore& core, viewer::ViewerState& state) {
    for (auto _ : bench) benchmark::DoNotOptimize(core.ViewingPass(state));
  });
}
BENCHMARK_CAPTURE(IdlePass, Ltxo, viewer::kRoutineOptions);
BENCHMARK_CAPTURE(IdlePass, Ltxom, viewer::kRoutineMouseOptions);

void ScreenChange(benchmark::State& bench, viewer::CoreOptions options, int screens) {
  RunInMachine(
      bench, options,
      [&](pc::Machine&, viewer::ViewerCore& core, viewer::ViewerState& state) {
        for (auto _ : bench) {
          state.currentScreen = static_cast<int16_t>(state.currentScreen == 1 ? screens : 1);
          core.ShowScreen(state, false);
        }
      },
      screens);
}
BENCHMARK_CAPTURE(ScreenChange, Ltxo, viewer::kRoutineOptions, 2);
BENCHMARK_CAPTURE(ScreenChange, Ltxom, viewer::kRoutineMouseOptions, 2);
BENCHMARK_CAPTURE(ScreenChange, LtxomLargestFile, viewer::kRoutineMouseOptions, 32767);

void GuardedRead(benchmark::State& bench) {
  RunInMachine(bench, viewer::kRoutineOptions, [&](pc::Machine&, viewer::ViewerCore&, viewer::ViewerState& state) {
    std::array<uint8_t, 35> bytes{};
    for (auto _ : bench) {
      int16_t error = 0;
      state.file.files->seek(state.file.handle, helpfile::FileHeader::kSize, error);
      state.file.files->read(state.file.handle, bytes, error);
      benchmark::DoNotOptimize(bytes);
    }
  });
}
BENCHMARK(GuardedRead);

}  // namespace
