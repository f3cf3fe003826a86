/*
 * Measures how many names a screen lookup reads and how long it takes, for tsr::ScreenNamed and
 * for a plain scan over the same generated help file. MeasureContextLookup writes that file to a
 * temporary folder and has RunLookups boot a machine for each series. Inside the machine
 * LookupProgram hooks INT 21h, counts the reads that fall in the name area, and hands its results
 * back through a Run. Times are reported as medians over the rounds, name counts as those of the
 * last round.
 */
#include "bench/context_lookup_measure.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "helpfile/help_data_writer.hpp"
#include "helpfile/open_help_file.hpp"
#include "helpfile/screen_reading.hpp"
#include "helpfile/text_expansion.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "programs/tsr/context_lookup.hpp"

namespace txbench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The largest int16_t, the type in which a lookup returns its screen number.
constexpr int kScreens = 32767;
constexpr int kLookups = 64;
constexpr int kScanLookups = 16;  // a scan reads half the file per lookup
// It shares no factor with kScreens, so the screens get kScreens different names. Screen 1 is
// TOPIC07919 and screen 5 is TOPIC06828 (39595 - 32767), which sorts before it. A change of
// kScreens must keep the two without a common factor, or names would repeat and a lookup could
// rightly return another screen.
constexpr uint16_t kNameStride = 7919;  // prime: screens are stored out of name order

std::string NameOf(int screen) {
  char name[16];
  std::snprintf(name, sizeof name, "TOPIC%05d", (screen * kNameStride) % kScreens);
  return name;
}

helpfile::HelpSource LargeHelp() {
  helpfile::HelpSource help;
  help.links = {{1, "back"}};
  help.screens.reserve(kScreens);
  for (int s = 1; s <= kScreens; ++s) {
    helpfile::ScreenSource screen;
    screen.head = {.left = 10, .top = 5, .width = 30, .boxType = 1, .boxColor = 0x1F, .textColor = 0x1F,
                   .linkColor = 0x70};
    screen.storedLines = {helpfile::EncodeText("Screen " + NameOf(s)).value()};
    screen.name = NameOf(s);
    help.screens.push_back(std::move(screen));
  }
  return help;
}

// Where the names lie in the file: every read of a name starts there.
struct NameArea {
  uint32_t begin = 0;
  uint32_t end = 0;
};

// Spans from the lowest name start to the highest name end, end excluded. Any read starting in
// that span is later counted as a name.
NameArea NamesOf(const std::vector<uint8_t>& bytes) {
  std::span<const uint8_t> all(bytes);
  helpfile::FileHeader header = helpfile::FileHeader::decode(all.first<helpfile::FileHeader::kSize>());
  NameArea area{UINT32_MAX, 0};
  for (int s = 1; s <= header.screenCount; ++s) {
    helpfile::ScreenEntry entry =
        helpfile::ScreenEntry::decode(all.subspan(header.screenEntryPos(s)).first<helpfile::ScreenEntry::kSize>());
    area.begin = std::min(area.begin, entry.namePos);
    area.end = std::max(area.end, entry.namePos + entry.nameLen);
  }
  return area;
}

// The scan the bisection is measured against: every screen's name in turn.
int16_t ScanForName(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    const std::string& word) {
  for (int s = 1; s <= header.screenCount; ++s) {
    int16_t ignored = 0;
    helpfile::ScreenEntry entry = helpfile::ReadScreenEntry(files, handle, header, s, ignored);
    if (helpfile::CompareScreenNames(helpfile::ReadScreenName(files, handle, entry, ignored), word) == 0)
      return static_cast<int16_t>(s);
  }
  // A word that no screen bears gives screen 1.
  return 1;
}

using Lookup = std::function<int16_t(helpfile::DosFiles&, int16_t, const helpfile::FileHeader&, const std::string&)>;

// Figures of one series of lookups: mostNames is the worst single lookup, meanNames and micros are
// averages per lookup.
struct Run {
  bool allFound = true;
  int mostNames = 0;
  double meanNames = 0;
  double micros = 0;
};

// Opens the file and runs the lookups with a counter of name reads on INT 21h
// in front of DOS: a seek into the name area followed by a read is one name.
class LookupProgram : public pc::Program {
 public:
  LookupProgram(NameArea names, const std::vector<int>& screens, Lookup lookup, Run& run)
      : names_(names), screens_(screens), lookup_(std::move(lookup)), run_(run) {}
  std::string name() const override { return "LOOKUP"; }
  uint16_t codeParagraphs() const override { return 0x40; }

  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}});
    int16_t handle = -1;
    int16_t erFlag = 0;
    int16_t screen = 1;
    std::array<uint8_t, helpfile::FileHeader::kSize> headerBytes{};
    // Opened before the counter is installed, so the reads made here are not counted.
    helpfile::TxOpenHelpFile(files, "C:\\LARGE.HLP", handle, erFlag, screen, headerBytes);
    // A non-zero exit code makes RunLookups report the series as not all found.
    if (erFlag != 0) return 1;
    helpfile::FileHeader header = helpfile::FileHeader::decode(headerBytes);

    pc::FarPtr dos = machine.vector(0x21);
    pc::FarPtr counter{0x0200, process.codeSeg};
    // Holds the target of the last absolute seek. Reads do not move it, so a second read without a
    // new seek would be judged by the same position.
    uint32_t position = 0;
    int namesRead = 0;
    machine.place(counter, "name read counter", [&](pc::Regs& r) {
      // Function 42h with AL 0 seeks from the start of the file to CX:DX: CX 0001h and DX 2345h
      // give 12345h.
      if (r.ah() == 0x42 && r.al() == 0) position = uint32_t{r.cx} << 16 | r.dx;
      if (r.ah() == 0x3F && position >= names_.begin && position < names_.end) ++namesRead;
      // Goes on to DOS with the registers untouched, so the seek or read is carried out as if the
      // counter were not there.
      machine.jump(dos, r);
    });
    machine.setVector(0x21, counter);

    long totalNames = 0;
    Clock::time_point start = Clock::now();
    for (int s : screens_) {
      namesRead = 0;
      // The && skips the remaining lookups after the first wrong answer, so the counts and times
      // describe the full series only when allFound is true.
      run_.allFound = run_.allFound && lookup_(files, handle, header, NameOf(s)) == s;
      run_.mostNames = std::max(run_.mostNames, namesRead);
      totalNames += namesRead;
    }
    Clock::duration spent = Clock::now() - start;

    // The counter refers to local variables of this method, so the old vector must be back before
    // it returns.
    machine.setVector(0x21, dos);
    files.close(handle, erFlag);
    run_.meanNames = static_cast<double>(totalNames) / static_cast<double>(screens_.size());
    run_.micros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(screens_.size());
    return 0;
  }

 private:
  NameArea names_;
  // Held by reference, like run_: the caller's list and results must outlive the program's run.
  const std::vector<int>& screens_;
  Lookup lookup_;
  Run& run_;
};

// A newly booted machine for each series keeps DOS state from one out of the next.
Run RunLookups(const fs::path& folder, NameArea names, const std::vector<int>& screens, const Lookup& lookup) {
  auto machine = pc::boot();
  machine->dos().mount('C', folder);
  machine->dos().setDefaultDrive('C');
  Run run;
  if (machine->dos().run(std::make_shared<LookupProgram>(names, screens, lookup, run), "C:\\LOOKUP.EXE", "") != 0)
    run.allFound = false;
  return run;
}

// Takes its own copy to sort. An even count gives the upper of the two middle values: 1, 2, 3, 4
// gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Screens spread evenly over the file, the first and the last among them.
std::vector<int> ScreensToFind(int count) {
  std::vector<int> screens;
  // For 16 screens k = 0 gives 1, k = 1 gives 1 + 32766 / 15 = 2185, and k = 15 gives 32767. count
  // must be at least 2, since the divisor is count - 1.
  for (int k = 0; k < count; ++k) screens.push_back(1 + static_cast<int>(int64_t{k} * (kScreens - 1) / (count - 1)));
  return screens;
}

}  // namespace

LookupFigures MeasureContextLookup(int rounds) {
  // The process id keeps the folders of two benchmarks running at once apart.
  fs::path folder = fs::temp_directory_path() / ("tarvix-lookup-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<uint8_t> bytes = helpfile::WriteHelpData(LargeHelp(), 0);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // a machine opens it.
  std::ofstream(folder / "LARGE.HLP", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  NameArea names = NamesOf(bytes);

  LookupFigures figures;
  figures.screens = kScreens;
  figures.lookups = kLookups;
  figures.allFound = true;
  std::vector<double> bisection;
  std::vector<double> scan;
  for (int round = 0; round < rounds; ++round) {
    Run b = RunLookups(folder, names, ScreensToFind(kLookups),
                       [](helpfile::DosFiles& f, int16_t h, const helpfile::FileHeader& hd, const std::string& w) {
                         return tsr::ScreenNamed(f, h, hd, w);
                       });
    Run s = RunLookups(folder, names, ScreensToFind(kScanLookups), ScanForName);
    figures.allFound = figures.allFound && b.allFound && s.allFound;
    // Overwritten rather than summed: each round looks up the same screens in the same file. Only
    // the times are collected for a median.
    figures.mostNamesRead = b.mostNames;
    figures.meanNamesRead = b.meanNames;
    figures.scanMostNamesRead = s.mostNames;
    figures.scanMeanNamesRead = s.meanNames;
    bisection.push_back(b.micros);
    scan.push_back(s.micros);
  }
  figures.microsPerLookup = Median(bisection);
  figures.scanMicrosPerLookup = Median(scan);
  // Done after the last round, since each series opens the file anew.
  fs::remove_all(folder);
  return figures;
}

}  // namespace txbench
