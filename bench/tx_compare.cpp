// Tarvix beside its peers, whole programs on a pseudo-terminal of 80 x 25:
// the demonstration viewer TXLIB, Debian's `less` on a text file of the same
// words, and the standalone `info` reader on an info file that Debian ships.
// Every figure comes from this run; each is the median of several runs.
//
// A first frame is complete once the terminal (as the model in
// terminal_model.hpp shows it) holds the program's expected text and the
// program has then written nothing for kQuiet; its time is that of the last
// byte before the quiet, counted from the fork. The same rule holds for every
// program. The bytes of a key are all the program writes from the key until a
// quiet period. The least bytes of a key are the cells it changed: for Tarvix
// from the emulated screen before and after (headless runs with --dump), for
// `less` from the terminal model.
//
// Usage: tx_compare [--runs N] [--bin DIR] [--start-only]
// --start-only measures the first frames alone, for profiling the start.
#include <sys/wait.h>
#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/context_lookup_measure.hpp"
#include "bench/pty_session.hpp"

namespace txbench {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kStartDeadline{20};
constexpr std::chrono::seconds kKeyDeadline{5};
constexpr std::chrono::seconds kIdleSpan{5};
constexpr int kThroughputKeys = 4000;
constexpr const char* kTab = "\t";
constexpr const char* kEnter = "\r";
constexpr const char* kPageUp = "\x1b[5~";  // xterm-256color's kpp
constexpr const char* kLessLine = "j";
constexpr const char* kLessPage = " ";

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Peer {
  std::string name;
  std::vector<std::string> argv;
  std::string expected;  // text of its first screen
  bool available = true;
};

// ---- the programs and their files ----

// The words of the Tarvix help as plain text: the lines between TEXT and END,
// each link shown as its text.
std::string HelpWords(const fs::path& source) {
  std::ifstream in(source);
  std::string line;
  std::string text;
  bool inText = false;
  while (std::getline(in, line)) {
    if (line == "TEXT") { inText = true; continue; }
    if (line == "END") { inText = false; continue; }
    if (!inText) continue;
    std::string shown;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '[') continue;
      if (line[i] == '>') {
        size_t close = line.find(']', i);
        if (close != std::string::npos) { i = close; continue; }
      }
      shown += line[i];
    }
    text += shown + "\n";
  }
  return text;
}

// The last line with text among the first screenful `less` shows.
std::string LastShownLine(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::string last;
  for (int row = 0; row < kRows - 1 && std::getline(in, line); ++row) {
    size_t end = line.find_last_not_of(' ');
    size_t begin = line.find_first_not_of(' ');
    if (end != std::string::npos) last = line.substr(begin, end - begin + 1);
  }
  return last;
}

// An info file Debian ships; the manual of the reader itself when present.
std::optional<fs::path> InfoFile() {
  for (const char* name : {"info-stnd.info.gz", "info.info.gz", "coreutils.info.gz", "bc.info.gz"}) {
    fs::path p = fs::path("/usr/share/info") / name;
    if (fs::exists(p)) return p;
  }
  glob_t found{};
  std::optional<fs::path> any;
  if (glob("/usr/share/info/*.info.gz", 0, nullptr, &found) == 0 && found.gl_pathc > 0) any = found.gl_pathv[0];
  globfree(&found);
  return any;
}

// ---- headless runs of the viewer ----

// Runs a program to its end with its output thrown away; the wall time.
Clock::duration RunQuietly(const std::vector<std::string>& argv, const fs::path& folder) {
  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  waitpid(child, nullptr, 0);
  return Clock::now() - start;
}

// The emulated screen after a key script: 2000 cells, each its character
// (UTF-8) and its attribute (two hex digits).
std::vector<std::string> ScreenAfter(const std::string& viewer, const std::string& keys, const fs::path& folder) {
  fs::path dump = folder / "screen.dump";
  RunQuietly({viewer, "--keys", keys, "--dump", dump.string()}, folder);
  std::ifstream in(dump);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::vector<std::string> cells;
  if (lines.size() < 2 * kRows + 1) return cells;
  for (int r = 0; r < kRows; ++r) {
    const std::string& text = lines[static_cast<size_t>(r)];
    const std::string& hex = lines[static_cast<size_t>(kRows + 1 + r)];
    size_t at = 0;
    for (int c = 0; c < kColumns; ++c) {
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
  for (size_t i = 0; i < before.size(); ++i) n += before[i] == after[i] ? 0 : 1;
  return n;
}

// Keys per second through the viewer routine: a long script less an empty one.
double HeadlessKeysPerSecond(const std::string& viewer, const fs::path& folder, int runs) {
  std::string script;
  for (int k = 0; k < kThroughputKeys / 4; ++k) script += "Tab Tab Enter PgUp ";
  fs::path file = folder / "keys.txt";
  std::ofstream(file) << script;
  std::vector<double> rates;
  for (int run = 0; run < runs; ++run) {
    double empty = Milliseconds(RunQuietly({viewer, "--keys", "", "--dump", "/dev/null"}, folder));
    double full = Milliseconds(RunQuietly({viewer, "--keys", file.string(), "--dump", "/dev/null"}, folder));
    if (full > empty) rates.push_back(kThroughputKeys / ((full - empty) / 1000.0));
  }
  return Median(rates);
}

// ---- runs on the pseudo-terminal ----

struct Samples {
  std::vector<double> frameMs, peakKiB, idlePercent;
  std::vector<double> keyBytes[3];    // TXLIB: Tab, Enter, PgUp; less: line, page
  std::vector<double> keyCells[3];    // cells the key changed, from the model
};

// Start, first frame, peak memory, then the keys one after another.
void StartAndKeys(const Peer& peer, const fs::path& folder, const std::vector<const char*>& keys, Samples& s) {
  PtySession session(peer.argv, folder.string());
  Clock::time_point last;
  if (!session.waitForFrame(peer.expected, kStartDeadline, last)) {
    std::cerr << "tx_compare: " << peer.name << " showed no complete first frame; its screen:\n";
    for (int r = 0; r < kRows; ++r) std::cerr << "  |" << session.screen().rowText(r) << "|\n";
    return;
  }
  s.frameMs.push_back(Milliseconds(last - session.started()));
  s.peakKiB.push_back(static_cast<double>(session.peakResidentKiB()));
  for (size_t k = 0; k < keys.size(); ++k) {
    TerminalModel before = session.screen();
    s.keyBytes[k].push_back(static_cast<double>(session.keyAndCount(keys[k], kKeyDeadline)));
    s.keyCells[k].push_back(session.screen().cellsDifferingFrom(before));
  }
}

// Processor time over kIdleSpan of waiting for a key, all peers at once
// (they wait, so they do not compete).
void IdleAll(const std::vector<Peer>& peers, const fs::path& folder, std::vector<Samples>& samples) {
  std::vector<std::unique_ptr<PtySession>> sessions;
  std::vector<double> before(peers.size(), -1);
  for (size_t p = 0; p < peers.size(); ++p) {
    sessions.push_back(peers[p].available ? std::make_unique<PtySession>(peers[p].argv, folder.string()) : nullptr);
  }
  for (size_t p = 0; p < peers.size(); ++p) {
    Clock::time_point last;
    if (sessions[p] && sessions[p]->waitForFrame(peers[p].expected, kStartDeadline, last))
      before[p] = sessions[p]->processorSeconds();
  }
  Clock::time_point end = Clock::now() + kIdleSpan;
  std::vector<double> start(peers.size());
  while (Clock::now() < end)
    for (auto& s : sessions)
      if (s) s->drain(std::chrono::milliseconds(20));
  for (size_t p = 0; p < peers.size(); ++p) {
    if (before[p] < 0) continue;
    double used = sessions[p]->processorSeconds() - before[p];
    samples[p].idlePercent.push_back(100.0 * used / std::chrono::duration<double>(kIdleSpan).count());
  }
}

// ---- the table ----

std::string Figure(double v, int decimals = 0) {
  if (v < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

struct Row {
  std::string figure, tarvix, less, info, target, met;
};

void PrintTable(const std::vector<Row>& rows) {
  std::vector<Row> all = {{"figure", "Tarvix", "less", "info", "target", "met"}};
  all.insert(all.end(), rows.begin(), rows.end());
  size_t w[6] = {};
  for (const Row& r : all) {
    const std::string* f[6] = {&r.figure, &r.tarvix, &r.less, &r.info, &r.target, &r.met};
    for (int i = 0; i < 6; ++i) w[i] = std::max(w[i], f[i]->size());
  }
  auto line = [&](const Row& r) {
    const std::string* f[6] = {&r.figure, &r.tarvix, &r.less, &r.info, &r.target, &r.met};
    std::string out = "|";
    for (int i = 0; i < 6; ++i) out += " " + *f[i] + std::string(w[i] - f[i]->size(), ' ') + " |";
    std::cout << out << "\n";
  };
  line(all[0]);
  std::string rule = "|";
  for (size_t i : w) rule += std::string(i + 2, '-') + "|";
  std::cout << rule << "\n";
  for (size_t k = 1; k < all.size(); ++k) line(all[k]);
}

std::string YesNo(bool ok) { return ok ? "yes" : "no"; }

int Main(int argc, char** argv) {
  int runs = 7;
  bool startOnly = false;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--start-only") startOnly = true;
    if (option == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (option == "--bin" && i + 1 < argc) bin = fs::absolute(argv[++i]);
  }
  std::string viewer = (bin / "txlib").string();
  if (!fs::exists(viewer)) {
    std::cerr << "tx_compare: no " << viewer << "\n";
    return 1;
  }

  fs::path folder = fs::temp_directory_path() / ("tarvix-compare-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string words = HelpWords(fs::path(TX_SOURCE_DIR) / "help" / "tarvix.txh");
  std::ofstream(folder / "words.txt") << words;

  std::optional<fs::path> info = InfoFile();
  std::vector<Peer> peers = {
      {"TXLIB", {viewer}, "PgUp goes back; Esc leaves."},
      {"less", {"/usr/bin/less", "words.txt"}, LastShownLine(words)},
      {"info", {"/usr/bin/info", "--file", info ? info->string() : ""}, "Info: ("},
  };
  peers[1].available = fs::exists(peers[1].argv[0]);
  peers[2].available = info.has_value() && fs::exists(peers[2].argv[0]);

  std::cerr << "tx_compare: " << runs << " runs; info file "
            << (info ? info->string() : std::string("none found")) << "\n";
  std::vector<Samples> samples(peers.size());
  if (startOnly) {
    for (int run = 0; run < runs; ++run)
      for (const Peer& peer : peers)
        if (peer.available) StartAndKeys(peer, folder, {}, samples[static_cast<size_t>(&peer - peers.data())]);
    for (size_t p = 0; p < peers.size(); ++p)
      std::cout << peers[p].name << " first frame " << Figure(Median(samples[p].frameMs), 2) << " ms\n";
    fs::remove_all(folder);
    return 0;
  }
  for (int run = 0; run < runs; ++run) {
    StartAndKeys(peers[0], folder, {kTab, kEnter, kPageUp}, samples[0]);
    if (peers[1].available) StartAndKeys(peers[1], folder, {kLessLine, kLessPage}, samples[1]);
    if (peers[2].available) StartAndKeys(peers[2], folder, {}, samples[2]);
    IdleAll(peers, folder, samples);
  }

  std::vector<std::string> first = ScreenAfter(viewer, "", folder);
  std::vector<std::string> linked = ScreenAfter(viewer, "Tab", folder);
  std::vector<std::string> followed = ScreenAfter(viewer, "Tab Enter", folder);
  std::vector<std::string> back = ScreenAfter(viewer, "Tab Enter PgUp", folder);
  int least[3] = {CellsChanged(first, linked), CellsChanged(linked, followed), CellsChanged(followed, back)};
  double keysPerSecond = HeadlessKeysPerSecond(viewer, folder, runs);
  LookupFigures lookup = MeasureContextLookup(runs);
  fs::remove_all(folder);

  double frame[3] = {Median(samples[0].frameMs), Median(samples[1].frameMs), Median(samples[2].frameMs)};
  double idle[3] = {Median(samples[0].idlePercent), Median(samples[1].idlePercent), Median(samples[2].idlePercent)};
  std::vector<Row> rows;
  rows.push_back({"1. first complete frame, ms", Figure(frame[0], 1), Figure(frame[1], 1), Figure(frame[2], 1),
                  "<= less", YesNo(frame[0] >= 0 && frame[1] >= 0 && frame[0] <= frame[1])});
  const char* keyNames[3] = {"2. link move (Tab), bytes", "2. screen change (Enter), bytes",
                             "2. back (PgUp), bytes"};
  for (int k = 0; k < 3; ++k) {
    double bytes = Median(samples[0].keyBytes[k]);
    rows.push_back({keyNames[k], Figure(bytes), "-", "-", "<= 2 x " + std::to_string(least[k]),
                    YesNo(least[k] > 0 && bytes >= 0 && bytes <= 2.0 * least[k])});
  }
  for (int k = 0; k < 3; ++k)
    rows.push_back({std::string("   cells changed by ") + (k == 0 ? "Tab" : k == 1 ? "Enter" : "PgUp"),
                    std::to_string(least[k]), "-", "-", "", ""});
  rows.push_back({"2. one-line scroll (j), bytes", "-", Figure(Median(samples[1].keyBytes[0])), "-", "", ""});
  rows.push_back({"   cells changed by it", "-", Figure(Median(samples[1].keyCells[0])), "-", "", ""});
  rows.push_back({"2. one-page scroll (Space), bytes", "-", Figure(Median(samples[1].keyBytes[1])), "-", "", ""});
  rows.push_back({"   cells changed by it", "-", Figure(Median(samples[1].keyCells[1])), "-", "", ""});
  rows.push_back({"3. CPU in 5 s idle, % of a core", Figure(idle[0], 2), Figure(idle[1], 2), Figure(idle[2], 2),
                  "< 1 %", YesNo(idle[0] >= 0 && idle[0] < 1.0)});
  rows.push_back({"4. peak RSS after first screen, KiB", Figure(Median(samples[0].peakKiB)),
                  Figure(Median(samples[1].peakKiB)), Figure(Median(samples[2].peakKiB)), "", ""});
  rows.push_back({"5. headless keys per second", Figure(keysPerSecond), "-", "-", "", ""});
  rows.push_back({"6. lookup, names read (most)", std::to_string(lookup.mostNamesRead), "-", "-", "<= 16",
                  YesNo(lookup.allFound && lookup.mostNamesRead <= 16)});
  rows.push_back({"   lookup, names read (mean)", Figure(lookup.meanNamesRead, 1), "-", "-", "", ""});
  rows.push_back({"   lookup, us per lookup", Figure(lookup.microsPerLookup, 1), "-", "-", "", ""});
  rows.push_back({"6. linear scan, names read (most)", std::to_string(lookup.scanMostNamesRead), "-", "-",
                  "baseline", ""});
  rows.push_back({"   linear scan, names read (mean)", Figure(lookup.scanMeanNamesRead, 1), "-", "-", "", ""});
  rows.push_back({"   linear scan, us per lookup", Figure(lookup.scanMicrosPerLookup, 1), "-", "-", "", ""});

  std::cout << "\nTarvix beside less and info: 80 x 25 pty, xterm-256color, medians of " << runs << " runs";
  if (info) std::cout << "; info file " << info->filename().string();
  std::cout << "; lookups on " << lookup.screens << " screens\n";
  PrintTable(rows);
  return 0;
}

}  // namespace
}  // namespace txbench

int main(int argc, char** argv) { return txbench::Main(argc, argv); }
