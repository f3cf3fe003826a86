// txhc --html over a help file of 32,767 screens of 20 lines with 10 links
// each: the time of the whole export (the viewer paints every screen, every
// page is written) and the pages' average size. Goals: under 10 s, under 20 KB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/many_screens.hpp"
#include "helpfile/help_data_writer.hpp"
#include "tools/web_export/site_export.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kScreens = 32767;

void ExportOfAHugeFile(benchmark::State& bench) {
  helpfile::HelpSource help = txbench::ManyScreens(kScreens);
  webexport::ExportRequest request;
  request.helpFile = helpfile::WriteHelpData(help, 0);
  for (const helpfile::ScreenSource& screen : help.screens) request.screenNames.push_back(screen.name);
  request.folder = fs::temp_directory_path() / ("tarvix-web-bench-" + std::to_string(::getpid()));
  double pageBytes = 0;
  for (auto _ : bench) {
    std::vector<std::string> warnings;
    if (std::string problem = webexport::ExportSite(request, warnings); !problem.empty()) bench.SkipWithError(problem.c_str());
  }
  for (const auto& entry : fs::directory_iterator(request.folder)) {
    if (entry.path().extension() == ".html") pageBytes += static_cast<double>(entry.file_size());
  }
  bench.counters["pages"] = kScreens + 1;
  bench.counters["page_bytes"] = pageBytes / (kScreens + 1);
  fs::remove_all(request.folder);
}
BENCHMARK(ExportOfAHugeFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
