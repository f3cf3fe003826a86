// The programmable interval timer (ports 40h-43h) and the system control
// port 61h, for programs that time with the chip or sound the speaker
// without the BIOS. Counter 0 drives the timer tick (mode 3, count 65536 as
// the BIOS sets it), counter 1 the memory refresh whose toggle port 61h
// shows, counter 2 the speaker, gated by port 61h bit 0 with its output in
// bit 5. The counters count the machine's time in the chip's input clocks,
// as the machine's clock gives it.
//
// Modes 0, 2 and 3 count as the chip does; modes 1 and 5 count as 0 and 4
// from the moment their count is written (there is no gate trigger but
// counter 2's), and BCD counting is taken as binary.
#include <array>
#include <memory>

#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint8_t kGate2 = 0x01, kRefreshToggle = 0x10, kOut2 = 0x20;

// One counter of the chip, its count set at a point of the machine's time.
class Counter {
 public:
  Counter(uint8_t mode, uint32_t reload) : mode_(mode), reload_(reload) {}

  // A control word for this counter: its access and mode; counting waits
  // for the new count.
  void program(uint8_t control, uint64_t now) {
    frozen_ = value(now);
    waiting_ = true;
    access_ = (control >> 4) & 3;
    mode_ = (control >> 1) & 7;
    if (mode_ > 5) mode_ &= 3;  // 6 and 7 are modes 2 and 3
    control_ = control & 0x3F;
    writeHigh_ = readHigh_ = false;
  }

  void latch(uint64_t now) {
    if (latched_) return;
    latched_ = true;
    latchedValue_ = value(now);
  }

  void latchStatus(uint64_t now) {
    if (statusLatched_) return;
    statusLatched_ = true;
    status_ = static_cast<uint8_t>((output(now) ? 0x80 : 0) | (waiting_ ? 0x40 : 0) | control_);
  }

  void write(uint8_t byte, uint64_t now) {
    switch (access_) {
      case 1: load(byte, now); break;
      case 2: load(static_cast<uint32_t>(byte) << 8, now); break;
      default:
        if (!writeHigh_) {
          low_ = byte;
          writeHigh_ = true;
        } else {
          writeHigh_ = false;
          load(static_cast<uint32_t>(byte) << 8 | low_, now);
        }
        break;
    }
  }

  uint8_t read(uint64_t now) {
    if (statusLatched_) {
      statusLatched_ = false;
      return status_;
    }
    uint16_t count = latched_ ? latchedValue_ : value(now);
    switch (access_) {
      case 1: latched_ = false; return static_cast<uint8_t>(count);
      case 2: latched_ = false; return static_cast<uint8_t>(count >> 8);
      default:
        readHigh_ = !readHigh_;
        if (readHigh_) return static_cast<uint8_t>(count);
        latched_ = false;
        return static_cast<uint8_t>(count >> 8);
    }
  }

  // The gate (counter 2's, from port 61h): low holds the count; going high
  // starts the count again in the modes that repeat.
  void setGate(bool high, uint64_t now) {
    if (high == gate_) return;
    if (!high) {
      frozen_ = value(now);
      gateHeldOutput_ = output(now);
      gateHeld_ = true;
    } else {
      gateHeld_ = false;
      start_ = now - (repeats() ? 0 : elapsedAt(frozen_));
    }
    gate_ = high;
  }

  // The count the counter holds now, as a read sees it.
  uint16_t value(uint64_t now) const {
    if (waiting_ || gateHeld_) return frozen_;
    uint64_t n = period();
    uint64_t elapsed = now - start_;
    switch (mode_) {
      case 2: return static_cast<uint16_t>(n - elapsed % n);
      case 3: {
        uint64_t half = n / 2 ? n / 2 : 1;
        return static_cast<uint16_t>((n & ~uint64_t{1}) - 2 * (elapsed % half));
      }
      default: return static_cast<uint16_t>(n - elapsed % 65536);  // counts on past zero
    }
  }

  // The counter's output line.
  bool output(uint64_t now) const {
    if (waiting_) return mode_ != 0 && mode_ != 1;
    if (gateHeld_) return mode_ == 2 || mode_ == 3 || gateHeldOutput_;
    uint64_t n = period();
    uint64_t elapsed = now - start_;
    switch (mode_) {
      case 0:
      case 1: return elapsed >= n;
      case 2: return elapsed % n != n - 1;
      case 3: return elapsed % n < (n + 1) / 2;
      default: return elapsed != n;  // modes 4 and 5: low for one clock at the end
    }
  }

 private:
  uint64_t period() const { return reload_ ? reload_ : 65536; }
  bool repeats() const { return mode_ == 2 || mode_ == 3; }

  // The clocks since the count was written at which a one-shot count read
  // this value (it counts on past zero, its output high from there).
  uint64_t elapsedAt(uint16_t count) const {
    uint64_t elapsed = (period() + 65536 - count) % 65536;
    if (gateHeldOutput_ && elapsed < period()) elapsed += 65536;
    return elapsed;
  }

  void load(uint32_t count, uint64_t now) {
    reload_ = count & 0xFFFF;
    waiting_ = false;
    start_ = now;
    if (gateHeld_) frozen_ = static_cast<uint16_t>(period());
  }

  uint8_t mode_;
  uint32_t reload_;
  uint8_t access_ = 3;
  uint8_t control_ = 0x36;
  uint64_t start_ = 0;
  bool waiting_ = false;
  uint16_t frozen_ = 0;
  bool gate_ = true;
  bool gateHeld_ = false;
  bool gateHeldOutput_ = false;
  uint8_t low_ = 0;
  bool writeHigh_ = false;
  bool readHigh_ = false;
  bool latched_ = false;
  uint16_t latchedValue_ = 0;
  bool statusLatched_ = false;
  uint8_t status_ = 0;
};

class TimerChip {
 public:
  explicit TimerChip(Machine& m) : m_(m) { counters_[2].setGate(false, 0); }

  uint8_t readCounter(int n) { return counters_[n].read(now()); }
  void writeCounter(int n, uint8_t v) { counters_[n].write(v, now()); }

  void control(uint8_t v) {
    uint64_t t = now();
    int select = v >> 6;
    if (select == 3) return readBack(v, t);
    if ((v & 0x30) == 0)
      counters_[select].latch(t);
    else
      counters_[select].program(v, t);
  }

  uint8_t readSystemPort() {
    uint64_t t = now();
    uint8_t v = static_cast<uint8_t>(port61_ & 0x0F);
    if ((t / kRefreshPeriod) % 2) v |= kRefreshToggle;
    if (counters_[2].output(t)) v |= kOut2;
    return v;
  }

  void writeSystemPort(uint8_t v) {
    port61_ = v;
    counters_[2].setGate(v & kGate2, now());
  }

 private:
  // Counter 1's count as the BIOS sets it: each refresh toggles bit 4 of port 61h.
  static constexpr uint64_t kRefreshPeriod = 18;

  // 8254 read-back: latches the count and/or status of the counters selected.
  void readBack(uint8_t v, uint64_t t) {
    for (int n = 0; n < 3; ++n) {
      if (!(v & (2 << n))) continue;
      if (!(v & 0x10)) counters_[n].latchStatus(t);
      if (!(v & 0x20)) counters_[n].latch(t);
    }
  }

  uint64_t now() { return m_.clock().timerClocks(); }

  Machine& m_;
  std::array<Counter, 3> counters_{Counter(3, 0), Counter(2, 18), Counter(3, 0x0533)};
  uint8_t port61_ = 0;
};

}  // namespace

void installTimerChip(Bios& bios) {
  Machine& machine = bios.machine();
  auto chip = std::make_shared<TimerChip>(machine);
  for (int n = 0; n < 3; ++n) {
    machine.connectPort(static_cast<uint16_t>(0x40 + n), {[chip, n] { return chip->readCounter(n); },
                                                           [chip, n](uint8_t v) { chip->writeCounter(n, v); }});
  }
  machine.connectPort(0x43, {[] { return uint8_t{0xFF}; }, [chip](uint8_t v) { chip->control(v); }});
  machine.connectPort(0x61, {[chip] { return chip->readSystemPort(); }, [chip](uint8_t v) { chip->writeSystemPort(v); }});
}

}  // namespace pc
