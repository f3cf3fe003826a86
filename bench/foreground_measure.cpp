// A key's round trip through a Linux program as the foreground: from the
// key's scan codes queued on the machine until the child's echo has moved
// the cursor of the PC screen, against the same echo on a bare
// pseudo-terminal. Prints the medians in microseconds.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <vector>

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

}  // namespace

int main() {
  double direct = DirectMedian();
  double bridge = BridgeMedian<TypingSource>();
  double passing = BridgeMedian<PassingSource>();
  std::printf("key round trip, median of %d keys: bare pseudo-terminal %.1f us, through the foreground %.1f us, "
              "added %.1f us; with the output passed on as to a terminal %.1f us, added %.1f us\n",
              kKeys, direct, bridge, bridge - direct, passing, passing - direct);
  return 0;
}
