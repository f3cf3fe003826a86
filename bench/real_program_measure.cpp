// A key's way through a real DOS program waiting on INT 16h, which stores the
// key straight into video memory; a program that blocks in INT 16h 00h and
// one that polls with 01h first, as editors do.
// - Headless: from the moment the host hands the key's scan codes to the
//   machine until the key is in video memory, seen where the program next
//   waits for a key (a few instructions after its store).
// - In a terminal: txdos on a pseudo-terminal, from the key's byte written to
//   the terminal until the frame painter has painted its cell.
// Prints the median and the least in microseconds.
// Usage: real_program_measure [--bin DIR]   (DIR holds txdos; default ../bin)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/reference_terminal.hpp"
#include "pc/core/machine.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/cpu/real_program.hpp"
#include "pc/dos/dos.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kHeadlessKeys = 2000;
constexpr int kTerminalKeys = 400;  // five rows of the screen
constexpr uint16_t kVideoSegment = 0xB800;
constexpr uint16_t kEchoAttribute = 0x1F00;

// The keys typed in turn: their make codes and letters.
constexpr uint8_t kScanCodes[] = {0x1E, 0x1F, 0x20};
constexpr char kLetters[] = {'a', 's', 'd'};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Figures {
  double median = 0, least = 0;
};

Figures Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front()};
}

// Types a key each time the program waits and the last key's cell holds it;
// Esc after the last.
class EchoTimer : public pc::InputSource {
 public:
  void idle(pc::Machine& machine) override {
    if (waiting_) {
      int key = static_cast<int>(times_.size());
      uint16_t cellOffset = static_cast<uint16_t>((key % 2048) * 2);
      uint16_t expected = kEchoAttribute | static_cast<uint8_t>(kLetters[key % 3]);
      if (machine.memory().read16(kVideoSegment, cellOffset) != expected) return;
      times_.push_back(Microseconds(Clock::now() - sentAt_));
      waiting_ = false;
    }
    if (static_cast<int>(times_.size()) == kHeadlessKeys) {
      if (!escaped_) press(machine, 0x01);
      escaped_ = true;
      return;
    }
    waiting_ = true;
    sentAt_ = Clock::now();
    press(machine, kScanCodes[times_.size() % 3]);
  }
  const std::vector<double>& times() const { return times_; }

 private:
  static void press(pc::Machine& machine, uint8_t make) {
    machine.queue(pc::HardwareEvent::scan(make));
    machine.queue(pc::HardwareEvent::scan(static_cast<uint8_t>(make | 0x80)));
  }

  bool waiting_ = false;
  bool escaped_ = false;
  Clock::time_point sentAt_;
  std::vector<double> times_;
};

fs::path ProgramPath() { return fs::path(TX_BENCH_REALMODE_DIR) / "KEYECHO.COM"; }

std::vector<uint8_t> EchoProgram() {
  std::ifstream in(ProgramPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Figures MeasureHeadless(const std::vector<uint8_t>& program, const std::string& tail) {
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  EchoTimer timer;
  machine->setInputSource(&timer);
  machine->dos().run(pc::MakeRealProgram(*machine, "C:\\KEYECHO.COM", program), "C:\\KEYECHO.COM", tail);
  machine->setInputSource(nullptr);
  if (timer.times().size() != static_cast<size_t>(kHeadlessKeys))
    throw std::runtime_error("the program ended before the last key");
  return Summary(timer.times());
}

// txdos on a pseudo-terminal of 80 x 25 in a scratch folder (its C:) that
// holds the echo program; its output is fed into the reference terminal.
class TerminalRun {
 public:
  TerminalRun(const fs::path& txdos, const fs::path& folder) : screen_(25, 80) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      if (chdir(folder.c_str()) != 0) _exit(126);
      execl(txdos.c_str(), txdos.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool ok() const { return child_ > 0 && master_ >= 0; }
  const txbench::ReferenceTerminal& screen() const { return screen_; }
  void type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  // Reads until the condition holds or the deadline passes; false then.
  template <typename Condition>
  bool readUntil(Condition done, Clock::duration deadline) {
    Clock::time_point end = Clock::now() + deadline;
    while (!done(screen_)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    return true;
  }
  void drain(Clock::duration span) {
    readUntil([](const txbench::ReferenceTerminal&) { return false; }, span);
  }

 private:
  pid_t child_ = -1;
  int master_ = -1;
  txbench::ReferenceTerminal screen_;
};

// Starts the echo program at the prompt and times each key until its cell
// is painted: the cell must change and show the key's letter.
bool MeasureInTerminal(const fs::path& txdos, const std::string& tail, Figures& figures) {
  fs::path folder = fs::temp_directory_path() / ("tarvix-keyecho-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(ProgramPath(), folder / "KEYECHO.COM", fs::copy_options::overwrite_existing);
  std::vector<double> times;
  {
    TerminalRun run(txdos, folder);
    bool started = run.ok() && run.readUntil([](const txbench::ReferenceTerminal& s) { return s.shows("C:\\>"); },
                                             std::chrono::seconds(10));
    if (started) {
      run.type("KEYECHO" + tail + "\r");
      run.drain(std::chrono::milliseconds(300));
    }
    for (int key = 0; started && key < kTerminalKeys; ++key) {
      int row = key / 80, column = key % 80;
      char letter = kLetters[key % 3];
      txbench::TerminalCell before = run.screen().cell(row, column);
      Clock::time_point sent = Clock::now();
      run.type(std::string(1, letter));
      started = run.readUntil(
          [&](const txbench::ReferenceTerminal& s) {
            const txbench::TerminalCell& now = s.cell(row, column);
            return now.character == static_cast<char32_t>(letter) && !(now == before);
          },
          std::chrono::seconds(2));
      if (started) times.push_back(Microseconds(Clock::now() - sent));
    }
  }
  fs::remove_all(folder);
  if (times.size() != static_cast<size_t>(kTerminalKeys)) return false;
  figures = Summary(times);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--bin") bin = fs::absolute(argv[++i]);
  std::vector<uint8_t> program = EchoProgram();
  if (program.empty()) {
    std::fprintf(stderr, "real_program_measure: no %s\n", ProgramPath().c_str());
    return 1;
  }
  Figures blocking = MeasureHeadless(program, "");
  Figures polling = MeasureHeadless(program, " poll");
  std::printf("key to video memory through a real DOS program, headless, %d keys: INT 16h 00h median %.1f us "
              "(least %.1f), INT 16h 01h polling median %.1f us (least %.1f)\n",
              kHeadlessKeys, blocking.median, blocking.least, polling.median, polling.least);
  fs::path txdos = bin / "txdos";
  if (!fs::exists(txdos)) {
    std::fprintf(stderr, "real_program_measure: no %s: no figures in a terminal\n", txdos.c_str());
    return 0;
  }
  if (!MeasureInTerminal(txdos, "", blocking) || !MeasureInTerminal(txdos, " poll", polling)) {
    std::fprintf(stderr, "real_program_measure: the echo in a terminal did not come\n");
    return 1;
  }
  std::printf("key to its painted cell through a real DOS program in txdos on a pty, %d keys: INT 16h 00h median "
              "%.0f us (least %.0f), INT 16h 01h polling median %.0f us (least %.0f)\n",
              kTerminalKeys, blocking.median, blocking.least, polling.median, polling.least);
  return 0;
}
