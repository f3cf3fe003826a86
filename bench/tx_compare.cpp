// Tarvix beside its peers, whole programs on pseudo-terminals of 80 x 25 and
// 120 x 40 (xterm-256color, C.UTF-8): the demonstration viewer TXLIB; `less`
// on a text of the same words, 200 kB long; the `info` reader on the
// coreutils manual; and, as the limit, a static program that writes TXLIB's
// first frame in one write (frame_replay.cpp). Each gets the same work: its
// first frame, then three keys where it has them (TXLIB Tab, Enter, PgUp;
// less j, Space, b; info Tab, Enter, l), then an idle second.
//
// Method. First a start of each program that is not counted (it warms the
// caches and records TXLIB's first frame for the limit). Then each run starts
// every program once at each size, in an order that rotates from run to run,
// so that none always comes first or after the same one. A figure is the
// median of the runs, with the least run behind it where they differ.
// - First complete frame: the terminal (as reference_terminal.hpp shows it)
//   holds the program's expected text and the program has then written
//   nothing for kQuiet; its time is that of the last byte before the quiet,
//   counted from the fork. The ratio is that of the medians to less's.
// - First-frame bytes: everything written until then; write() calls: the
//   program's syscw (/proc/PID/io) then.
// - The bytes of a key: everything written from the key until a quiet period.
// - Idle wake-ups per second: voluntary context switches (/proc/PID/status)
//   over an idle second after the keys; a program that sleeps until input
//   has none. The DOS prompt (txdos) is measured so too.
// - Peak RSS: VmHWM after the first frame.
// The limit of a byte figure is an estimate of the fewest bytes for the
// change (least_bytes.hpp), from TXLIB's screens in headless runs.
//
// With --before DIR the TXLIB in DIR (an earlier build) is one more program of
// the same runs, its figures in a column of their own, so that a change is
// measured against the same noise.
//
// Usage: tx_compare [--runs N] [--bin DIR] [--before DIR] [--start-only]
// --start-only measures the first frames alone, for profiling the start.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/context_lookup_measure.hpp"
#include "bench/figure_table.hpp"
#include "bench/headless_runs.hpp"
#include "bench/least_bytes.hpp"
#include "bench/peer_texts.hpp"
#include "bench/pty_session.hpp"

namespace txbench {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kStartDeadline{20};
constexpr std::chrono::seconds kKeyDeadline{5};
constexpr std::chrono::seconds kIdleSpan{1};
constexpr size_t kLongTextBytes = 200 * 1000;
constexpr int kDefaultRuns = 15;
constexpr int kKeys = 3;
constexpr std::array<PtySize, 2> kSizes{PtySize{25, 80}, PtySize{40, 120}};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

enum ProgramIndex : size_t { kTxlib, kLess, kInfo, kLimit, kPrompt, kBefore, kPrograms };

struct Program {
  std::string name;
  std::array<std::vector<std::string>, kSizes.size()> argv;  // for each size
  std::array<std::string, kSizes.size()> expected;          // text of its first screen
  std::vector<std::string> keys;
  bool everySize = true;  // else 80 x 25 only
  bool available = true;
};

struct Samples {
  std::vector<double> frameMs, frameBytes, writeCalls, peakKiB, wakeUps;
  std::array<std::vector<double>, kKeys> keyBytes;
};

// One start of a program: first frame, keys, then with `idle` an idle
// second. The first frame as the terminal got it goes to `frame` where given.
bool Session(const Program& p, size_t size, const fs::path& folder, Samples& s, bool idle,
             std::string* frame = nullptr) {
  PtySession session(p.argv[size], folder.string(), kSizes[size]);
  Clock::time_point last;
  if (!session.waitForFrame(p.expected[size], kStartDeadline, last)) {
    std::cerr << "tx_compare: " << p.name << " showed no complete first frame; its screen:\n";
    for (int r = 0; r < session.screen().rows(); ++r) std::cerr << "  |" << session.screen().rowText(r) << "|\n";
    return false;
  }
  s.frameMs.push_back(Milliseconds(last - session.started()));
  s.frameBytes.push_back(static_cast<double>(session.bytesRead()));
  s.writeCalls.push_back(static_cast<double>(session.writeCalls()));
  s.peakKiB.push_back(static_cast<double>(session.peakResidentKiB()));
  if (frame) *frame = session.received();
  for (size_t k = 0; k < p.keys.size() && k < kKeys; ++k)
    s.keyBytes[k].push_back(static_cast<double>(session.keyAndCount(p.keys[k], kKeyDeadline)));
  if (idle) {
    long before = session.sleeps();
    session.drain(kIdleSpan);
    s.wakeUps.push_back(static_cast<double>(session.sleeps() - before) / Seconds(kIdleSpan));
  }
  return true;
}

std::vector<Program> Programs(const fs::path& bin, const fs::path& before, const fs::path& folder,
                              const std::string& longText) {
  fs::path replay = fs::read_symlink("/proc/self/exe").parent_path() / "frame_replay";
  fs::path coreutils = "/usr/share/info/coreutils.info.gz";
  std::vector<Program> p(kPrograms);
  p[kTxlib] = {"TXLIB", {}, {}, {"\t", "\r", "\x1b[5~"}};  // Tab, Enter, PgUp (xterm-256color's kpp)
  p[kLess] = {"less", {}, {}, {"j", " ", "b"}};
  p[kInfo] = {"info", {}, {}, {"\t", "\r", "l"}};
  p[kLimit] = {"the limit", {}, {}, {}};
  p[kPrompt] = {"txdos", {}, {}, {}, false};
  p[kBefore] = {"TXLIB before", {}, {}, p[kTxlib].keys};
  for (size_t size = 0; size < kSizes.size(); ++size) {
    p[kTxlib].argv[size] = {(bin / "txlib").string()};
    p[kTxlib].expected[size] = "PgUp goes back; Esc leaves.";
    p[kLess].argv[size] = {"/usr/bin/less", "words.txt"};
    p[kLess].expected[size] = LastShownLine(longText, kSizes[size].rows);
    p[kInfo].argv[size] = {"/usr/bin/info", "coreutils"};
    p[kInfo].expected[size] = "Info: (coreutils)Top";
    p[kLimit].argv[size] = {replay.string(), (folder / ("frame" + std::to_string(size) + ".bin")).string()};
    p[kLimit].expected[size] = p[kTxlib].expected[size];
    p[kPrompt].argv[size] = {(bin / "txdos").string()};
    p[kPrompt].expected[size] = "C:\\>";
    p[kBefore].argv[size] = {(before / "txlib").string()};
    p[kBefore].expected[size] = p[kTxlib].expected[size];
  }
  p[kLess].available = fs::exists("/usr/bin/less");
  p[kInfo].available = fs::exists("/usr/bin/info") && fs::exists(coreutils);
  p[kLimit].available = fs::exists(replay);
  p[kPrompt].available = fs::exists(bin / "txdos");
  p[kBefore].available = !before.empty() && fs::exists(before / "txlib");
  return p;
}

using AllSamples = std::array<std::array<Samples, kSizes.size()>, kPrograms>;

// The uncounted start of each program; TXLIB's first frames for the limit.
bool WarmUp(const std::vector<Program>& programs, const fs::path& folder) {
  for (size_t size = 0; size < kSizes.size(); ++size) {
    Samples ignored;
    std::string frame;
    if (!Session(programs[kTxlib], size, folder, ignored, false, &frame)) return false;
    std::ofstream(folder / ("frame" + std::to_string(size) + ".bin"), std::ios::binary) << frame;
    for (size_t p = kLess; p < kPrograms; ++p)
      if (programs[p].available && (size == 0 || programs[p].everySize))
        Session(programs[p], size, folder, ignored, false);
  }
  return true;
}

void Measure(const std::vector<Program>& programs, const fs::path& folder, int runs, AllSamples& samples) {
  for (int run = 0; run < runs; ++run) {
    for (size_t step = 0; step < kPrograms; ++step) {
      size_t p = (static_cast<size_t>(run) + step) % kPrograms;
      if (!programs[p].available) continue;
      for (size_t size = 0; size < kSizes.size(); ++size)
        if (size == 0 || programs[p].everySize) Session(programs[p], size, folder, samples[p][size], size == 0);
    }
    std::cerr << "." << std::flush;
  }
  std::cerr << "\n";
}

// ---- the table ----

std::string YesNo(bool ok) { return ok ? "yes" : "no"; }

std::string RatioToLess(const AllSamples& s, size_t p, size_t size) {
  double less = Median(s[kLess][size].frameMs);
  double own = Median(s[p][size].frameMs);
  return less > 0 && own >= 0 ? Figure(own / less, 2) : "-";
}

bool AtMost(const std::vector<double>& values, double goal) {
  double m = Median(values);
  return m >= 0 && m <= goal;
}

// The headless screens of TXLIB's keys and the least bytes of each change.
struct Limits {
  int firstFrame = -1;
  std::array<int, kKeys> keys{-1, -1, -1};
  std::array<int, kKeys> cellsChanged{-1, -1, -1};
};

Limits EstimateLimits(const std::string& viewer, const fs::path& folder) {
  std::vector<std::string> screens[kKeys + 1] = {ScreenAfter(viewer, "", folder), ScreenAfter(viewer, "Tab", folder),
                                                 ScreenAfter(viewer, "Tab Enter", folder),
                                                 ScreenAfter(viewer, "Tab Enter PgUp", folder)};
  Limits l;
  if (!screens[0].empty()) l.firstFrame = LeastBytes({}, screens[0]);
  for (int k = 0; k < kKeys; ++k) {
    l.cellsChanged[k] = CellsChanged(screens[k], screens[k + 1]);
    if (l.cellsChanged[k] >= 0) l.keys[k] = LeastBytes(screens[k], screens[k + 1]);
  }
  return l;
}

std::string About(int bytes) { return bytes < 0 ? "-" : "about " + std::to_string(bytes); }

// The figure of the earlier build for the row just added, where it ran.
void AddBefore(std::vector<Row>& rows, const AllSamples& s, size_t size, const std::string& figure) {
  if (!s[kBefore][size].frameMs.empty()) rows.back().before = figure;
}

void AddSizeRows(std::vector<Row>& rows, const AllSamples& s, size_t size, const Limits& limits) {
  std::string at = size == 0 ? "" : "at 120 x 40: ";
  const Samples& t = s[kTxlib][size];
  const Samples& b = s[kBefore][size];
  double ratio = Median(s[kLess][size].frameMs) > 0 ? Median(t.frameMs) / Median(s[kLess][size].frameMs) : -1;
  rows.push_back({at + "first complete frame, ratio to less", RatioToLess(s, kTxlib, size), "1",
                  RatioToLess(s, kInfo, size), RatioToLess(s, kLimit, size) + " (one write of the same bytes)",
                  "<= 1.0", YesNo(ratio >= 0 && ratio <= 1.0)});
  AddBefore(rows, s, size, RatioToLess(s, kBefore, size));
  rows.push_back({"   first complete frame, ms", Spread(t.frameMs, 2), Spread(s[kLess][size].frameMs, 2),
                  Spread(s[kInfo][size].frameMs, 2), Spread(s[kLimit][size].frameMs, 2), "", ""});
  AddBefore(rows, s, size, Spread(b.frameMs, 2));
  rows.push_back({at + "first-frame bytes", Spread(t.frameBytes), Spread(s[kLess][size].frameBytes),
                  Spread(s[kInfo][size].frameBytes), size == 0 ? About(limits.firstFrame) : "-", "<= 2,000",
                  YesNo(AtMost(t.frameBytes, 2000))});
  AddBefore(rows, s, size, Spread(b.frameBytes));
  rows.push_back({at + "write() calls for the first frame", Spread(t.writeCalls), Spread(s[kLess][size].writeCalls),
                  Spread(s[kInfo][size].writeCalls), Spread(s[kLimit][size].writeCalls), "1 per frame",
                  YesNo(AtMost(t.writeCalls, 1))});
  AddBefore(rows, s, size, Spread(b.writeCalls));
  const char* names[kKeys] = {"link move (Tab), bytes", "screen change (Enter), bytes", "back (PgUp), bytes"};
  const char* lessKeys[kKeys] = {" (j)", " (Space)", " (b)"};
  const char* infoKeys[kKeys] = {" (Tab)", " (Enter)", " (l)"};
  const double goals[kKeys] = {90, 760, 760};
  for (int k = 0; k < kKeys; ++k) {
    rows.push_back({at + names[k], Spread(t.keyBytes[k]), Spread(s[kLess][size].keyBytes[k]) + lessKeys[k],
                    Spread(s[kInfo][size].keyBytes[k]) + infoKeys[k], size == 0 ? About(limits.keys[k]) : "-",
                    "<= " + Figure(goals[k]), YesNo(AtMost(t.keyBytes[k], goals[k]))});
    AddBefore(rows, s, size, Spread(b.keyBytes[k]));
  }
}

void AddPeakRow(std::vector<Row>& rows, const AllSamples& s, size_t size) {
  std::string at = size == 0 ? "" : "at 120 x 40: ";
  rows.push_back({at + "peak RSS, KiB", Spread(s[kTxlib][size].peakKiB), Spread(s[kLess][size].peakKiB),
                  Spread(s[kInfo][size].peakKiB), Spread(s[kLimit][size].peakKiB), "<= 3,000",
                  YesNo(AtMost(s[kTxlib][size].peakKiB, 3000))});
  AddBefore(rows, s, size, Spread(s[kBefore][size].peakKiB));
}

std::vector<Row> Rows(const AllSamples& s, const Limits& limits, const std::array<double, 2>& keysPerSecond,
                      const LookupFigures& lookup) {
  std::vector<Row> rows;
  AddSizeRows(rows, s, 0, limits);
  rows.push_back({"idle wake-ups per second", Spread(s[kTxlib][0].wakeUps, 1), Spread(s[kLess][0].wakeUps, 1),
                  Spread(s[kInfo][0].wakeUps, 1), Spread(s[kLimit][0].wakeUps, 1), "0",
                  YesNo(AtMost(s[kTxlib][0].wakeUps, 0))});
  AddBefore(rows, s, 0, Spread(s[kBefore][0].wakeUps, 1));
  rows.push_back({"idle wake-ups per second, DOS prompt (txdos)", Spread(s[kPrompt][0].wakeUps, 1), "-", "-", "0",
                  "0", YesNo(AtMost(s[kPrompt][0].wakeUps, 0))});
  AddPeakRow(rows, s, 0);
  AddSizeRows(rows, s, 1, limits);
  AddPeakRow(rows, s, 1);
  rows.push_back({"cells changed by Tab, Enter, PgUp",
                  std::to_string(limits.cellsChanged[0]) + ", " + std::to_string(limits.cellsChanged[1]) + ", " +
                      std::to_string(limits.cellsChanged[2]),
                  "-", "-", "", "", ""});
  rows.push_back({"headless keys per second", Figure(keysPerSecond[0]), "-", "-", "", ">= 100,000",
                  YesNo(keysPerSecond[0] >= 100000)});
  AddBefore(rows, s, 0, Figure(keysPerSecond[1]));
  rows.push_back({"lookup, names read (most)", std::to_string(lookup.mostNamesRead), "-", "-", "", "<= 16",
                  YesNo(lookup.allFound && lookup.mostNamesRead <= 16)});
  rows.push_back({"   lookup, names read (mean)", Figure(lookup.meanNamesRead, 1), "-", "-", "", "", ""});
  rows.push_back({"   lookup, us per lookup", Figure(lookup.microsPerLookup, 1), "-", "-", "", "", ""});
  rows.push_back({"linear scan, names read (most)", std::to_string(lookup.scanMostNamesRead), "-", "-", "",
                  "baseline", ""});
  rows.push_back({"   linear scan, names read (mean)", Figure(lookup.scanMeanNamesRead, 1), "-", "-", "", "", ""});
  rows.push_back({"   linear scan, us per lookup", Figure(lookup.scanMicrosPerLookup, 1), "-", "-", "", "", ""});
  return rows;
}

int Main(int argc, char** argv) {
  int runs = kDefaultRuns;
  bool startOnly = false;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  fs::path before;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--start-only") startOnly = true;
    if (option == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (option == "--bin" && i + 1 < argc) bin = fs::absolute(argv[++i]);
    if (option == "--before" && i + 1 < argc) before = fs::absolute(argv[++i]);
  }
  std::string viewer = (bin / "txlib").string();
  std::string earlierViewer = before.empty() ? "" : (before / "txlib").string();
  for (const std::string& v : {viewer, earlierViewer}) {
    if (!v.empty() && !fs::exists(v)) {
      std::cerr << "tx_compare: no " << v << "\n";
      return 1;
    }
  }

  fs::path folder = fs::temp_directory_path() / ("tarvix-compare-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string longText = LongText(HelpWords(fs::path(TX_SOURCE_DIR) / "help" / "tarvix.txh"), kLongTextBytes);
  std::ofstream(folder / "words.txt") << longText;
  std::vector<Program> programs = Programs(bin, before, folder, longText);
  std::cerr << "tx_compare: " << runs << " runs\n";
  if (!WarmUp(programs, folder)) {
    fs::remove_all(folder);
    return 1;
  }

  AllSamples samples;
  if (startOnly) {
    for (int run = 0; run < runs; ++run)
      for (size_t step = 0; step < kPrograms; ++step) {
        size_t p = (static_cast<size_t>(run) + step) % kPrograms;
        Program firstFrameOnly = programs[p];
        firstFrameOnly.keys.clear();
        if (firstFrameOnly.available) Session(firstFrameOnly, 0, folder, samples[p][0], false);
      }
    for (size_t p = 0; p < kPrograms; ++p)
      if (programs[p].available) std::cout << programs[p].name << " first frame " << Spread(samples[p][0].frameMs, 2) << " ms\n";
    fs::remove_all(folder);
    return 0;
  }
  Measure(programs, folder, runs, samples);
  Limits limits = EstimateLimits(viewer, folder);
  std::array<double, 2> keysPerSecond{HeadlessKeysPerSecond(viewer, folder, runs),
                                      before.empty() ? -1 : HeadlessKeysPerSecond(earlierViewer, folder, runs)};
  LookupFigures lookup = MeasureContextLookup(runs);
  std::vector<double> startUp = TxdosProgramStartUpMs((bin / "txdos").string(), folder, runs);
  fs::remove_all(folder);

  std::vector<Row> rows = Rows(samples, limits, keysPerSecond, lookup);
  std::vector<double> sorted = startUp;
  std::sort(sorted.begin(), sorted.end());
  rows.push_back({"txdos PROGRAM start-up to exit, tiny .COM, ms", Spread(startUp, 2), "-", "-", "", "< 20",
                  YesNo(sorted[sorted.size() / 2] < 20)});
  PrintTable("Tarvix beside less and info: ptys of 80 x 25 (and 120 x 40), xterm-256color, C.UTF-8; " +
                 std::to_string(runs) + " interleaved runs in rotating order, median / least; lookups on " +
                 std::to_string(lookup.screens) + " screens",
             rows);
  return 0;
}

}  // namespace
}  // namespace txbench

int main(int argc, char** argv) { return txbench::Main(argc, argv); }
