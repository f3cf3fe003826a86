// A key's way through a real DOS program, headless: from the moment the host
// hands the key's scan codes to the machine until the program, waiting on
// INT 16h, has written the key into video memory. Measured where the program
// next waits for a key (a few instructions after its store), for a program
// that blocks in INT 16h 00h and for one that polls with 01h first, as
// editors do. Prints the median and the least in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/cpu/real_program.hpp"
#include "pc/dos/dos.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 2000;
constexpr uint16_t kVideoSegment = 0xB800;
constexpr uint16_t kEchoAttribute = 0x1F00;

// Make codes of the keys typed in turn, and the letters they give.
constexpr uint8_t kScanCodes[] = {0x1E, 0x1F, 0x20};  // a s d
constexpr char kLetters[] = {'a', 's', 'd'};

// Types a key each time the program waits and the last key's cell holds it;
// Esc after the last.
class EchoTimer : public pc::InputSource {
 public:
  void idle(pc::Machine& machine) override {
    int sent = static_cast<int>(times_.size()) + (waiting_ ? 1 : 0);
    if (waiting_) {
      uint16_t cellOffset = static_cast<uint16_t>(((sent - 1) % 2048) * 2);
      uint16_t expected = kEchoAttribute | static_cast<uint8_t>(kLetters[(sent - 1) % 3]);
      if (machine.memory().read16(kVideoSegment, cellOffset) != expected) return;
      times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt_).count());
      waiting_ = false;
    }
    if (static_cast<int>(times_.size()) == kKeys) {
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

std::vector<uint8_t> EchoProgram() {
  std::ifstream in(std::filesystem::path(TX_BENCH_REALMODE_DIR) / "KEYECHO.COM", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Figures {
  double median = 0, least = 0;
};

Figures Measure(const std::vector<uint8_t>& program, const std::string& tail) {
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  EchoTimer timer;
  machine->setInputSource(&timer);
  machine->dos().run(pc::MakeRealProgram(*machine, "C:\\KEYECHO.COM", program), "C:\\KEYECHO.COM", tail);
  machine->setInputSource(nullptr);
  std::vector<double> times = timer.times();
  if (times.size() != static_cast<size_t>(kKeys)) throw std::runtime_error("the program ended before the last key");
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front()};
}

}  // namespace

int main() {
  std::vector<uint8_t> program = EchoProgram();
  if (program.empty()) {
    std::fprintf(stderr, "real_program_measure: KEYECHO.COM missing in %s\n", TX_BENCH_REALMODE_DIR);
    return 1;
  }
  Figures blocking = Measure(program, "");
  Figures polling = Measure(program, " poll");
  std::printf("key to video memory through a real DOS program, headless, %d keys: "
              "INT 16h 00h median %.1f us (least %.1f), INT 16h 01h polling median %.1f us (least %.1f)\n",
              kKeys, blocking.median, blocking.least, polling.median, polling.least);
  return 0;
}
