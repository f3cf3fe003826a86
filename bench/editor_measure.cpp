// The editor beside the viewer, each on a pseudo-terminal of 80 x 25: a key
// in txed (a letter typed, which redraws the window and the status line)
// against Tab in TXLIB (the selected link moves), interleaved, from the
// key's byte written until the program's last byte for it; and the time
// txed takes to open a help file of 32,767 screens until its first frame
// is complete. Prints a table of medians.
// Usage: editor_measure [--bin DIR]   (DIR holds txed and txlib; default ../bin)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_session.hpp"
#include "helpfile/help_data_writer.hpp"
#include "helpfile/text_expansion.hpp"

namespace {

namespace fs = std::filesystem;
using txbench::Clock;
constexpr int kKeys = 25;
constexpr int kScreens = 32767;
constexpr int kOpenings = 5;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A key's time: from writing it until the last byte of what it made.
double KeyTime(txbench::PtySession& session, const char* key) {
  Clock::time_point sent = Clock::now();
  if (session.keyAndCount(key, std::chrono::seconds(3)) == 0) return -1;
  return Milliseconds(session.lastByte() - sent);
}

void WriteLargeHelp(const fs::path& file) {
  helpfile::HelpSource help;
  help.screens.reserve(kScreens);
  for (int s = 1; s <= kScreens; ++s) {
    helpfile::ScreenSource screen;
    screen.head = {.left = 10, .top = 5, .width = 40, .lines = 2, .boxType = -2, .boxColor = 0x1F,
                   .textColor = 0x1B, .linkColor = 0x1E};
    screen.storedLines = {helpfile::EncodeText("Screen " + std::to_string(s) + " of the large book").value(), ""};
    screen.name = "S" + std::to_string(s);
    help.screens.push_back(std::move(screen));
  }
  std::vector<uint8_t> bytes = helpfile::WriteHelpData(help, 0);
  FILE* out = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path bin = fs::path(argv[0]).parent_path() / ".." / "bin";
  if (argc == 3 && std::string(argv[1]) == "--bin") bin = argv[2];
  bin = fs::absolute(bin);
  fs::path folder = fs::temp_directory_path() / ("tx-editor-measure-" + std::to_string(getpid()));
  fs::create_directories(folder);
  WriteLargeHelp(folder / "LARGE.HLP");

  txbench::PtySession viewer({(bin / "txlib").string()}, folder.string());
  txbench::PtySession editor({(bin / "txed").string(), "NEW.HLP"}, folder.string());
  Clock::time_point ignored;
  bool ready = viewer.waitForFrame("Contents", std::chrono::seconds(5), ignored) &&
               editor.waitForFrame("F1", std::chrono::seconds(5), ignored);
  std::vector<double> tabs, letters;
  for (int k = 0; ready && k < kKeys; ++k) {
    tabs.push_back(KeyTime(viewer, "\t"));
    letters.push_back(KeyTime(editor, k % 2 == 0 ? "a" : "\x7f"));  // a letter, then Bksp takes it away
  }
  std::vector<double> openings;
  for (int k = 0; ready && k < kOpenings; ++k) {
    txbench::PtySession large({(bin / "txed").string(), "LARGE.HLP"}, folder.string());
    Clock::time_point lastByte;
    if (large.waitForFrame("Screen 1 of the large book", std::chrono::seconds(10), lastByte))
      openings.push_back(Milliseconds(lastByte - large.started()));
  }
  fs::remove_all(folder);
  if (!ready || tabs.empty() || openings.empty()) {
    std::puts("editor_measure: the programs did not start");
    return 1;
  }
  double tab = Median(tabs), letter = Median(letters), open = Median(openings);
  std::printf("txed beside TXLIB on ptys of 80 x 25, %d keys each, interleaved; medians\n", kKeys);
  std::printf("| figure | txed | TXLIB | goal | met |\n|---|---|---|---|---|\n");
  std::printf("| a key to its last byte on the screen, ms | %.2f (a letter) | %.2f (Tab) | <= TXLIB's Tab | %s |\n",
              letter, tab, letter <= tab ? "yes" : "no");
  std::printf("| opening a help file of %d screens to its first frame, ms | %.0f | - | < 500 | %s |\n", kScreens,
              open, open < 500 ? "yes" : "no");
  return 0;
}
