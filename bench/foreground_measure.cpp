// A key's round trip through a Linux program as the foreground: from the
// key's scan codes queued on the machine until the child's echo has moved
// the cursor of the PC screen, against the same echo on a bare
// pseudo-terminal. Prints the medians in microseconds. Then Esc in a pop-up
// over a Linux program until the child's screen is back, in milliseconds.
// Then the output's
// throughput: cat of a 200 MB text file through the foreground, its output
// passed on as to a terminal, at 80 x 25 and at 200 x 60, against the same
// cat on a bare pseudo-terminal of that size read as fast as it writes; and
// where tmux is installed, in a tmux pane of that size, cat run directly
// against cat under `demohlp --run`.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "bench/pty_session.hpp"
#include "host/child_screen.hpp"
#include "host/foreground/linux_program.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 1000;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Types letters into the child one at a time, each once the last one's echo
// is on the screen; then Ctrl-D, which ends cat.
class TypingSource : public pc::InputSource {
 public:
  void idle(pc::Machine& machine) override {
    uint16_t cursor = pc::bda::read16(machine.memory(), pc::bda::kCursorPositions);
    if (waiting_ && cursor == cursorBefore_) return;
    if (waiting_) {
      times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt_).count());
      waiting_ = false;
    }
    if (static_cast<int>(times_.size()) > kKeys) return;
    if (static_cast<int>(times_.size()) == kKeys) {
      // Enter, then Ctrl-D at the start of a line: the end of cat's input.
      for (uint8_t code : {0x1C, 0x9C, 0x1D, 0x20, 0xA0, 0x9D}) machine.queue(pc::HardwareEvent::scan(code));
      times_.push_back(0);
      return;
    }
    bool lineEnds = times_.size() % 60 == 59;
    uint8_t make = lineEnds ? 0x1C : 0x1E;  // Enter, or the letter a
    cursorBefore_ = cursor;
    sentAt_ = Clock::now();
    waiting_ = true;
    machine.queue(pc::HardwareEvent::scan(make));
    machine.queue(pc::HardwareEvent::scan(static_cast<uint8_t>(make | 0x80)));
  }
  const std::vector<double>& times() const { return times_; }

 private:
  bool waiting_ = false;
  uint16_t cursorBefore_ = 0;
  Clock::time_point sentAt_;
  std::vector<double> times_;
};

// The same as a terminal host takes it: the child's screen attached, its
// output taken (filtered, fed to the model) as it comes and thrown away.
class PassingSource : public TypingSource, public host::ChildScreenHost {
 public:
  host::TerminalSize childSize() const override { return {25, 80}; }
  void attach(host::ChildScreen* screen, pc::Machine&) override { screen_ = screen; }
  void childWrote(pc::Machine&) override {
    if (screen_) passed_ += screen_->takeOutput().size();
  }
  // The keys come from idle(): only the child's output is waited for here.
  void waitForChild(pc::Machine&, int childOutput, int) override {
    pollfd output{childOutput, POLLIN, 0};
    poll(&output, 1, 2);
  }
  void childStopped(pc::Machine&) override {}
  size_t passed() const { return passed_; }

 private:
  host::ChildScreen* screen_ = nullptr;
  size_t passed_ = 0;
};

template <typename Source>
double BridgeMedian() {
  std::unique_ptr<pc::Machine> machine = pc::boot();
  Source source;
  host::ChildScreenHost* screenHost = nullptr;  // a PassingSource is the terminal host too
  if constexpr (std::is_base_of_v<host::ChildScreenHost, Source>) screenHost = &source;
  machine->setInputSource(&source);
  machine->dos().run(std::make_shared<foreground::LinuxProgram>("cat >/dev/null", screenHost), "T:\\LINUX", "");
  machine->setInputSource(nullptr);
  std::vector<double> times = source.times();
  times.pop_back();
  return Median(times);
}

// The echo of a key on a pseudo-terminal alone.
double DirectMedian() {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  std::vector<double> times;
  char c = 'a', echo[16];
  for (int i = 0; i < kKeys; ++i) {
    auto start = Clock::now();
    (void)!write(master, &c, 1);
    pollfd p{master, POLLIN, 0};
    poll(&p, 1, 1000);
    (void)!read(master, echo, sizeof echo);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    char drained[16];
    (void)!read(slave, drained, sizeof drained);
  }
  close(slave);
  close(master);
  return Median(times);
}

constexpr int kEscapes = 15;
constexpr const char* kPopUpText = "Tarvix Help";

// How many times `what` is in `text`.
size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The resident viewer over cat, popped up with its hot key and left with
// Esc, kEscapes times: from Esc sent until the pop-up's text is gone from
// the terminal. A terminal that sends Esc as the byte alone (tmux 3.3a) makes
// the host wait the escape delay for a sequence that might follow; one that
// tells Esc apart when asked (the kitty keyboard protocol's flag 1: Esc as
// CSI 27 u) answers the host's query and sends that while asked for it. The
// median, in ms; -1 where the run went wrong.
double EscMedian(bool tellsEscApart) {
  using namespace std::chrono_literals;
  txbench::PtySession session({TX_BIN_DIR "/demohlp", "--run", "cat"}, "/tmp");
  Clock::time_point last;
  if (!session.ok() || !session.waitForFrame("", 5s, last)) return -1;
  if (tellsEscApart && session.received().find("\033[?u") != std::string::npos) session.keyAndCount("\033[?1u", 1s);
  std::vector<double> times;
  for (int i = 0; i < kEscapes; ++i) {
    session.keyAndCount("\033[1;6P", 2s);
    if (!session.screen().shows(kPopUpText)) return -1;
    bool asked = Count(session.received(), "\033[>1u") > Count(session.received(), "\033[<u");
    Clock::duration took{};
    if (!session.keyUntilGone(tellsEscApart && asked ? "\033[27u" : "\033", kPopUpText, 2s, took)) return -1;
    times.push_back(std::chrono::duration<double, std::milli>(took).count());
    session.drain(100ms);
  }
  return Median(times);
}

// No keys; the child's output passed on as to a terminal of the size.
class QuietTerminal : public pc::InputSource, public host::ChildScreenHost {
 public:
  explicit QuietTerminal(host::TerminalSize size) : size_(size) {}
  void idle(pc::Machine&) override {}
  host::TerminalSize childSize() const override { return size_; }
  void attach(host::ChildScreen* screen, pc::Machine&) override { screen_ = screen; }
  void childWrote(pc::Machine&) override {
    if (screen_) screen_->takeOutput();
  }
  void waitForChild(pc::Machine&, int childOutput, int) override {
    pollfd output{childOutput, POLLIN, 0};
    poll(&output, 1, 2);
  }
  void childStopped(pc::Machine&) override {}

 private:
  host::TerminalSize size_;
  host::ChildScreen* screen_ = nullptr;
};

constexpr size_t kTextBytes = 200'000'000;

// Lines of text of 20 to 99 characters, kTextBytes in all.
void MakeText(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (size_t written = 0, n = 0; written < kTextBytes; written += line.size(), ++n) {
    line = "line " + std::to_string(n) + " " + std::string(15 + n % 80, static_cast<char>('a' + n % 26)) + "\n";
    out << line;
  }
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double ForegroundSeconds(const std::string& path, host::TerminalSize size) {
  std::unique_ptr<pc::Machine> machine = pc::boot();
  QuietTerminal terminal(size);
  machine->setInputSource(&terminal);
  auto start = Clock::now();
  machine->dos().run(std::make_shared<foreground::LinuxProgram>("cat " + path, &terminal), "T:\\LINUX", "");
  double seconds = Seconds(start);
  machine->setInputSource(nullptr);
  return seconds;
}

// cat writing into a bare pseudo-terminal of the size, read until it ends.
double DirectSeconds(const std::string& path, host::TerminalSize size) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(size.rows);
  ws.ws_col = static_cast<unsigned short>(size.columns);
  ioctl(master, TIOCSWINSZ, &ws);
  std::string slaveName = ptsname(master);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    dup2(slave, 1);
    execlp("cat", "cat", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::vector<char> buffer(64 * 1024);
  while (read(master, buffer.data(), buffer.size()) > 0) {
  }
  waitpid(pid, nullptr, 0);
  double seconds = Seconds(start);
  close(master);
  return seconds;
}

// From the start of a tmux pane of the size running the command until the
// command has ended.
double InTmuxSeconds(const std::string& command, host::TerminalSize size) {
  static int panes = 0;  // a server of its own each: one just killed may still be going away
  std::string server = "tx_foreground_measure_" + std::to_string(getpid()) + "_" + std::to_string(panes++);
  std::string ended = "/tmp/" + server + ".ended";
  unlink(ended.c_str());
  std::string start = "tmux -L " + server + " -f /dev/null new-session -d -x " + std::to_string(size.columns) +
                      " -y " + std::to_string(size.rows) + " -s measure \"env TERM=xterm-256color " + command +
                      "; touch " + ended + "; sleep 5\"";
  auto begun = Clock::now();
  if (std::system(start.c_str()) != 0) return 0;
  while (access(ended.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  double seconds = Seconds(begun);
  (void)!std::system(("tmux -L " + server + " kill-server").c_str());
  unlink(ended.c_str());
  return seconds;
}

}  // namespace

int main() {
  double direct = DirectMedian();
  double bridge = BridgeMedian<TypingSource>();
  double passing = BridgeMedian<PassingSource>();
  std::printf("key round trip, median of %d keys: bare pseudo-terminal %.1f us, through the foreground %.1f us, "
              "added %.1f us; with the output passed on as to a terminal %.1f us, added %.1f us\n",
              kKeys, direct, bridge, bridge - direct, passing, passing - direct);
  std::printf("Esc in a pop-up over a Linux program until its screen is back, median of %d: %.1f ms where the "
              "terminal sends Esc alone, %.1f ms where it tells Esc apart\n",
              kEscapes, EscMedian(false), EscMedian(true));
  std::string path = "/tmp/tx_foreground_measure_" + std::to_string(getpid()) + ".txt";
  MakeText(path);
  for (host::TerminalSize size : {host::TerminalSize{25, 80}, host::TerminalSize{60, 200}}) {
    double bare = DirectSeconds(path, size);
    double through = ForegroundSeconds(path, size);
    std::printf("cat of %zu MB at %d x %d: bare pseudo-terminal %.2f s (%.0f MB/s), through the foreground %.2f s "
                "(%.0f MB/s)\n",
                kTextBytes / 1'000'000, size.columns, size.rows, bare, kTextBytes / 1e6 / bare, through,
                kTextBytes / 1e6 / through);
  }
  if (std::system("command -v tmux >/dev/null 2>&1") == 0) {
    for (host::TerminalSize size : {host::TerminalSize{25, 80}, host::TerminalSize{60, 200}}) {
      double direct = InTmuxSeconds("cat " + path, size);
      double under = InTmuxSeconds(TX_BIN_DIR "/demohlp --run 'cat " + path + "'", size);
      std::printf("cat of %zu MB in a tmux pane of %d x %d: directly %.2f s, under demohlp --run %.2f s\n",
                  kTextBytes / 1'000'000, size.columns, size.rows, direct, under);
    }
  }
  unlink(path.c_str());
  return 0;
}
