/*
 * Runs native handlers and foreign x86 code by address, and feeds them hardware events through one
 * queue. Input sources and the clock fill the queue; deliverPending empties it from the front,
 * calling INT 08h, INT 09h or the mouse callback. Handlers sit in a table sorted by linear
 * address, with a small cache of pointers into it that must be emptied whenever entries move. A
 * handler may be replaced or removed while it runs, so running_ and retired_ keep its code alive
 * until the call ends.
 */
#include "pc/core/machine.hpp"

#include <algorithm>
#include <cstdio>

namespace pc {

namespace {

// A busy program lets the input source look once every this many INT calls.
constexpr uint32_t kServicesPerBusyLook = 64;

// With nothing to feed it, a machine lets a little emulated time pass on idle
// polls and then ends the run: a program waiting for input never hangs a test.
class NoInput : public InputSource {
 public:
  // Every second poll asks for a tick, so the 74th poll, which is the 37th step, ends the run
  // after 36 of them.
  void idle(Machine& m) override {
    if (++polls_ < 2) return;
    polls_ = 0;
    if (++steps_ > 36) {
      std::string who = m.currentProgramName ? m.currentProgramName() : std::string("a program");
      throw ScriptExhausted(who);
    }
    m.queue(HardwareEvent::tick());
  }

 private:
  int polls_ = 0;
  int steps_ = 0;
};

std::string hexAddress(FarPtr p) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", p.seg, p.off);
  return text;
}

// The first entry of a table of placed code at or after a linear address.
template <typename Table>
auto firstFrom(Table& table, uint32_t linear) {
  return std::lower_bound(table.begin(), table.end(), linear, [](const auto& p, uint32_t a) { return p.linear < a; });
}

MachineFault noCodeAt(FarPtr at) { return MachineFault("jump to " + hexAddress(at) + ", where no code is placed"); }

constexpr uint8_t kIrqTimer = 0x01;
constexpr uint8_t kIrqKeyboard = 0x02;

}  // namespace

Machine::Machine(const MachineConfig& config) : config_(config), defaultInput_(std::make_unique<NoInput>()) {
  input_ = defaultInput_.get();
}

Machine::~Machine() = default;

Bios& Machine::bios() {
  if (!bios_) throw MachineFault("the BIOS is not installed");
  return *bios_;
}

Dos& Machine::dos() {
  if (!dos_) throw MachineFault("DOS is not installed");
  return *dos_;
}

void Machine::attach(std::unique_ptr<Device> owner, Bios* bios, Dos* dos, MouseDriver* mouse) {
  if (bios) bios_ = bios;
  if (dos) dos_ = dos;
  if (mouse) mouse_ = mouse;
  devices_.push_back(std::move(owner));
}

void Machine::place(FarPtr at, std::string name, NativeCode code) {
  place(at, makeCode(std::move(name), std::move(code)));
}

void Machine::place(FarPtr at, SharedCode code) {
  uint32_t linear = at.linear();
  // An address already in the table keeps its entry, so cached pointers stay good; an insertion
  // shifts later entries and may reallocate, so the cache is emptied.
  if (Placed* entry = entryAt(linear)) {
    drop(entry->code);
    entry->code = std::move(code);
  } else {
    code_.insert(firstFrom(code_, linear), Placed{linear, std::move(code)});
    tableChanged();
  }
  if (foreign_) foreign_->nativeCodePlaced(at);
}

void Machine::setForeignCode(ForeignCode* code) {
  foreign_ = code;
  if (!foreign_) return;
  for (const Placed& placed : code_) {
    // Only the linear address was kept, so the far pointer is rebuilt with the smallest offset:
    // 12345h becomes 1234:0005.
    if (placed.code) foreign_->nativeCodePlaced(FarPtr{static_cast<uint16_t>(placed.linear & 0xF),
                                                      static_cast<uint16_t>(placed.linear >> 4)});
  }
}

// The table's entry for an address (empty or not), or null.
const Machine::Placed* Machine::entryAt(uint32_t linear) const {
  Recent& recent = recent_[(linear * 2654435761u) >> 26];  // a multiplicative hash, 6 bits
  if (recent.linear != linear) {
    auto it = firstFrom(code_, linear);
    // Absent addresses are cached too, as null, which is why adding an entry must empty the cache
    // just as removing one does.
    recent = {linear, it != code_.end() && it->linear == linear ? &*it : nullptr};
  }
  return recent.entry;
}

const SharedCode* Machine::find(uint32_t linear) const {
  const Placed* entry = entryAt(linear);
  return entry && entry->code ? &entry->code : nullptr;
}

void Machine::removeCodeIn(uint32_t begin, uint32_t end) {
  if (end <= begin) return;
  if (end - begin == 1) {
    if (Placed* entry = entryAt(begin)) drop(entry->code);  // one handler: its entry stays for the next placement
    return;
  }
  auto first = firstFrom(code_, begin);
  auto last = firstFrom(code_, end);
  // Dropping first moves code still running to retired_; erase alone would destroy it in mid-call.
  for (auto it = first; it != last; ++it) drop(it->code);
  code_.erase(first, last);
  tableChanged();
}

void Machine::drop(SharedCode& code) {
  // A use count of 1 means the table holds the last reference: only then would the reset below
  // destroy a function that is still executing.
  bool inProgress = code && code.use_count() == 1 &&
                    std::find(running_.begin(), running_.end(), code.get()) != running_.end();
  if (inProgress) retired_.push_back(std::move(code));
  code.reset();
}

void Machine::releaseRetired() {
  std::erase_if(retired_, [this](const SharedCode& code) {
    return std::find(running_.begin(), running_.end(), code.get()) == running_.end();
  });
}


void Machine::throwNullVector(uint8_t n) {
  char number[4];
  std::snprintf(number, sizeof number, "%02X", n);
  throw MachineFault(std::string("the vector of INT ") + number + "h is 0000:0000, it points to no code");
}

void Machine::setVector(uint8_t n, FarPtr handler) { memory_.writeFar(0, static_cast<uint16_t>(n * 4), handler); }

const SharedCode& Machine::codeAt(FarPtr at) const {
  const SharedCode* code = find(at.linear());
  if (!code) throw noCodeAt(at);
  return *code;
}

// The code runs from the table's reference: the table may change during
// the call, and drop() keeps code whose call is in progress.
void Machine::run(const SharedCode& code, Regs& r) {
  // The raw pointer is taken before the call because the reference may dangle once the handler
  // changes the table.
  const NamedCode* called = code.get();
  running_.push_back(called);
  struct Finish {
    Machine& m;
    // Runs on an exception too, so a MachineStop thrown inside a handler leaves no stale entry in
    // running_.
    ~Finish() {
      m.running_.pop_back();
      if (!m.retired_.empty()) m.releaseRetired();
    }
  } finish{*this};
  called->code(r);
}

void Machine::interrupt(uint8_t n, Regs& r) {
  ++interruptCount_[n];
  // A program that only calls services (writing output as fast as it can)
  // lets the input source look as one that computes does.
  if (++servicesSinceLook_ == kServicesPerBusyLook) {
    servicesSinceLook_ = 0;
    busyLook();
  }
  // Pending events go first and the vector is read after them, so a hardware handler that changes
  // vector n affects this very call.
  deliverPending();
  callAsInterrupt(handlerOf(n), r);
}

// The destructor puts the flag back even when the handler throws, and discards whatever the
// handler set it to. Foreign code is handed the old flag because interruptFlag_ is already off by
// then.
void Machine::callAsInterrupt(FarPtr handler, Regs& r) {
  const SharedCode* code = find(handler.linear());
  if (!code && !foreign_) throw noCodeAt(handler);
  bool saved = interruptFlag_;
  interruptFlag_ = false;
  struct RestoreFlag {
    Machine& m;
    bool flag;
    ~RestoreFlag() { m.interruptFlag_ = flag; }
  } restore{*this, saved};
  if (code)
    run(*code, r);
  else
    foreign_->callInterrupt(handler, r, saved);
}

void Machine::jump(FarPtr target, Regs& r) {
  if (foreign_ && !hasCodeAt(target))
    foreign_->callFar(target, r);
  else
    run(codeAt(target), r);
}

// ---- ports ----

uint8_t Machine::in(uint16_t port) {
  ++portReads_[port];
  // Connected devices come before the built-in ports, so one can take over a port such as 61h.
  if (auto device = ports_.find(port); device != ports_.end()) return device->second.read();
  switch (port) {
    case 0x20: return inService_;
    case 0x60: return keyboardData_;
    case 0x61: return port61_;
    case 0x3BA:
    case 0x3DA: return readStatusPort(port);
    default: return 0xFF;
  }
}

void Machine::out(uint16_t port, uint8_t value) {
  if (auto device = ports_.find(port); device != ports_.end()) return device->second.write(value);
  switch (port) {
    case 0x20:
      if (value == 0x20) endOfInterrupt();
      break;
    case 0x61: port61_ = value; break;
    default: break;
  }
}

uint8_t Machine::readStatusPort(uint16_t port) {
  bool mono = config_.display == Display::Monochrome || config_.display == Display::Hercules ||
              config_.display == Display::EgaMonochrome || config_.display == Display::VgaMonochrome;
  if (port == 0x3DA) {
    if (mono) return 0xFF;
    // Successive reads give 09h, 00h, 09h, so a loop waiting for either state ends without any
    // emulated time passing.
    colourStatus_ ^= 0x09;  // display enable and vertical retrace alternate
    return colourStatus_;
  }
  if (!mono) return 0xFF;
  monoStatus_ ^= 0x01;
  if (config_.display == Display::Hercules) monoStatus_ ^= 0x80;  // vertical sync toggles
  return monoStatus_;
}

uint64_t Machine::portReads(uint16_t port) const {
  auto it = portReads_.find(port);
  return it == portReads_.end() ? 0 : it->second;
}

// ---- interrupt controller and hardware events ----

void Machine::endOfInterrupt() {
  // Non-specific EOI: the highest-priority request in service ends.
  if (inService_ & kIrqTimer)
    inService_ &= static_cast<uint8_t>(~kIrqTimer);
  else
    inService_ &= static_cast<uint8_t>(~kIrqKeyboard);
}

void Machine::queue(const HardwareEvent& e) {
  // Ticks from outside are counted by the clock here; queueTicks goes round this because its ticks
  // are already counted.
  if (e.kind == HardwareEvent::Kind::Tick && !clock_.admitTick()) return;
  events_.push_back(e);
}

void Machine::queueTypedKey(std::string bytes, const std::vector<uint8_t>& scanCodes) {
  // One string goes with one TypedBytes event, ahead of the key's scan codes; deliverOne relies on
  // both queues keeping the same order.
  typedBytes_.push_back(std::move(bytes));
  events_.push_back(HardwareEvent::typedBytes());
  for (uint8_t code : scanCodes) events_.push_back(HardwareEvent::scan(code));
}

void Machine::lookAfterCode() {
  queueTicks(clock_.ticksDueAfterCode());
  busyLook();
}

void Machine::idlePoll() {
  ++idlePolls_;
  if (input_) input_->idle(*this);
}

bool Machine::takeTypeAhead() {
  if (typeAheadTaken_ || !input_) return false;
  // Set before asking, so that a nested call returns false. Without a source it stays unset, and
  // one set later can still be asked.
  typeAheadTaken_ = true;
  if (!input_->typeAhead(*this)) return false;
  sti();
  deliverPending();
  return true;
}

void Machine::deliverPending() {
  while (interruptFlag_ && !events_.empty()) {
    // A blocked event at the front holds back everything behind it, which keeps the order: scan
    // codes wait behind a tick while the timer IRQ is in service.
    if (!deliverOne()) break;
  }
}

bool Machine::deliverOne() {
  HardwareEvent e = events_.front();
  Regs r;
  switch (e.kind) {
    case HardwareEvent::Kind::Tick:
      if (inService_ & kIrqTimer) return false;
      // Taken off before the handler runs: once that has acknowledged the IRQ and enabled
      // interrupts, an INT inside it delivers again and would otherwise meet the same event.
      events_.pop_front();
      inService_ |= kIrqTimer;
      clock_.tickDelivered();
      callAsInterrupt(handlerOf(0x08), r);
      return true;
    case HardwareEvent::Kind::ScanCode:
      if (inService_ & kIrqKeyboard) return false;
      events_.pop_front();
      inService_ |= kIrqKeyboard;
      keyboardData_ = e.scanCode;
      typedKeys_.scanDelivered();
      callAsInterrupt(handlerOf(0x09), r);
      return true;
    case HardwareEvent::Kind::MousePosition:
    case HardwareEvent::Kind::MouseButtons:
      events_.pop_front();
      // Mouse events pass no IRQ gate, and are dropped when no callback is set.
      if (mouseEvent) mouseEvent(e);
      return true;
    case HardwareEvent::Kind::TypedBytes:
      events_.pop_front();
      typedKeys_.typing(std::move(typedBytes_.front()));
      typedBytes_.pop_front();
      return true;
  }
  return false;
}

}  // namespace pc
