/*
 * Measures programs from outside by running each as a child process and timing it or reading the
 * dump it leaves. RunQuietly carries every run; the other measurements put their scripts, dumps
 * and test program in the folder it makes the child's working directory. A screen becomes a list
 * of cells in row order, which CellsChanged compares one by one.
 */
#include "bench/headless_runs.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "bench/figure_table.hpp"

namespace txbench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kThroughputKeys = 4000;
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

Clock::duration RunQuietly(const std::vector<std::string>& argv, const fs::path& folder) {
  Clock::time_point start = Clock::now();
  pid_t child = fork();
  // The child leaves by _exit, so stdio buffers copied from the parent are not flushed a second
  // time.
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, and a relative program path is resolved from the folder just
    // entered.
    execv(args[0], args.data());
    _exit(127);
  }
  waitpid(child, nullptr, 0);
  return Clock::now() - start;
}

std::vector<std::string> ScreenAfter(const std::string& viewer, const std::string& keys, const fs::path& folder) {
  fs::path dump = folder / "screen.dump";
  RunQuietly({viewer, "--keys", keys, "--dump", dump.string()}, folder);
  std::ifstream in(dump);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::vector<std::string> cells;
  if (lines.size() < 2 * kScreenRows + 1) return cells;
  for (int r = 0; r < kScreenRows; ++r) {
    const std::string& text = lines[static_cast<size_t>(r)];
    const std::string& hex = lines[static_cast<size_t>(kScreenRows + 1 + r)];
    size_t at = 0;
    for (int c = 0; c < kScreenColumns; ++c) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so C3 A9 is taken as one cell and
      // the next starts two bytes on.
      size_t length = 1;
      while (at + length < text.size() && (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80) ++length;
      cells.push_back(text.substr(at, length) + hex.substr(static_cast<size_t>(2 * c), 2));
      at += length;
    }
  }
  return cells;
}

int CellsChanged(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  if (before.size() != after.size() || before.empty()) return -1;
  int n = 0;
  // A cell holds its glyph and attribute together, so a change of colour alone counts.
  for (size_t i = 0; i < before.size(); ++i) n += before[i] == after[i] ? 0 : 1;
  return n;
}

double HeadlessKeysPerSecond(const std::string& viewer, const fs::path& folder, int runs) {
  std::string script;
  for (int k = 0; k < kThroughputKeys / 4; ++k) script += "Tab Tab Enter PgUp ";
  fs::path file = folder / "keys.txt";
  std::ofstream(file) << script;
  std::vector<double> rates;
  for (int run = 0; run < runs; ++run) {
    double empty = Milliseconds(RunQuietly({viewer, "--keys", "", "--dump", "/dev/null"}, folder));
    double full = Milliseconds(RunQuietly({viewer, "--keys-file", file.string(), "--dump", "/dev/null"}, folder));
    // Taking the empty run off removes start-up and exit: 250 ms against 50 ms gives 4000 / 0.2 =
    // 20,000 keys a second. A pair with no positive difference is left out, which also keeps the
    // divisor above zero.
    if (full > empty) rates.push_back(kThroughputKeys / ((full - empty) / 1000.0));
  }
  return Median(rates);
}

std::vector<double> TxdosProgramStartUpMs(const std::string& txdos, const fs::path& folder, int runs) {
  const char exitSeven[] = {'\xB8', '\x07', '\x4C', '\xCD', '\x21'};  // mov ax, 4C07h; int 21h
  // The temporary stream closes at the end of this statement, so the program is complete on disk
  // before the first run.
  std::ofstream(folder / "TINY.COM", std::ios::binary).write(exitSeven, sizeof exitSeven);
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    ms.push_back(std::chrono::duration<double, std::milli>(RunQuietly({txdos, "TINY.COM"}, folder)).count());
  }
  return ms;
}

}  // namespace txbench
