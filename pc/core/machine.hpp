#pragma once
// The emulated PC. Its own DOS programs are C++ code that uses the machine as a
// real-mode program uses a PC. Native handlers are placed at far addresses; a
// vector holding such an address runs the handler. An optional x86 processor
// (pc/cpu, attached as the machine's foreign code) runs real DOS programs.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/core/clock.hpp"
#include "pc/core/config.hpp"
#include "pc/core/events.hpp"
#include "pc/core/foreign_code.hpp"
#include "pc/core/memory.hpp"
#include "pc/core/regs.hpp"
#include "pc/core/typed_keys.hpp"

namespace pc {

class Bios;
class Dos;
class MouseDriver;

// Code placed in the machine: it receives the registers of the caller.
using NativeCode = std::function<void(Regs&)>;

// Native code with the name that says what it is, made once and placed as
// often as wanted: a program that puts the same handler in place around each
// of its calls places it again without allocating anything.
struct NamedCode {
  std::string name;
  NativeCode code;
  // For a timer tick handler: the handler a tick goes on to while this one
  // has nothing to do with it (it would only chain), nothing while it has.
  // An idle host asks, so that a tick hook that waits for nothing costs no
  // wake-ups. Empty for code that does not say: every tick matters to it.
  std::function<std::optional<FarPtr>()> passesTickTo;
};
using SharedCode = std::shared_ptr<const NamedCode>;
inline SharedCode makeCode(std::string name, NativeCode code,
                           std::function<std::optional<FarPtr>()> passesTickTo = {}) {
  return std::make_shared<const NamedCode>(NamedCode{std::move(name), std::move(code), std::move(passesTickTo)});
}

// A part of the machine that a component (BIOS, DOS, mouse driver) owns.
class Device {
 public:
  virtual ~Device() = default;
};

struct CpuStack {
  uint16_t ss = 0;
  uint16_t sp = 0;
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }

  // Components, installed by boot().
  Bios& bios();
  Dos& dos();
  MouseDriver* mouse() { return mouse_; }  // null when no driver is installed
  const MouseDriver* mouse() const { return mouse_; }
  void attach(std::unique_ptr<Device> owner, Bios* bios, Dos* dos, MouseDriver* mouse);

  // ---- native code ----
  void place(FarPtr at, std::string name, NativeCode code);
  void place(FarPtr at, SharedCode code);
  bool hasCodeAt(FarPtr at) const { return find(at.linear()) != nullptr; }
  // The native code placed at the address, null where there is none.
  const NamedCode* placedAt(FarPtr at) const {
    const SharedCode* code = find(at.linear());
    return code ? code->get() : nullptr;
  }
  // Takes away every handler placed in [begin, end) (linear addresses): the
  // memory holding them was freed.
  void removeCodeIn(uint32_t begin, uint32_t end);

  FarPtr vector(uint8_t n) const { return memory_.readFar(0, static_cast<uint16_t>(n * 4)); }
  void setVector(uint8_t n, FarPtr handler);
  // The handler INT n runs: its vector, which must point somewhere. A vector
  // of 0000:0000 points at the vector table itself, never at code (a program
  // wiped it): that is a fault naming the interrupt. Every service call asks.
  FarPtr handlerOf(uint8_t n) const {
    FarPtr handler = vector(n);
    if (handler == FarPtr{}) [[unlikely]] throwNullVector(n);
    return handler;
  }

  // INT n: delivers pending hardware interrupts first (a service boundary),
  // then runs the handler the vector points to with interrupts disabled, and
  // puts the interrupt flag back as IRET does.
  void interrupt(uint8_t n, Regs& r);
  // PUSHF + CALL FAR: runs a handler as an interrupt without a vector.
  void callAsInterrupt(FarPtr handler, Regs& r);
  // JMP FAR / CALL FAR: runs the code at the address with the flags as they are.
  void jump(FarPtr target, Regs& r);
  // The processor that runs the code at addresses where no native code is
  // placed (null: such an address is a fault). It learns of every placement.
  void setForeignCode(ForeignCode* code);
  ForeignCode* foreignCode() const { return foreign_; }
  // Bytes at [begin, end) (linear) were written from outside the processor
  // (a DOS read, a program loaded): the processor must run them as they are now.
  void memoryWritten(uint32_t begin, uint32_t end) {
    if (foreign_) foreign_->memoryWritten(begin, end);
  }

  // ---- processor state ----
  bool interruptsEnabled() const { return interruptFlag_; }
  void sti() { interruptFlag_ = true; }
  void cli() { interruptFlag_ = false; }
  CpuStack& stack() { return stack_; }

  // ---- ports ----
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);
  // A device behind a port beyond the machine's own (a component's registers).
  struct PortDevice {
    std::function<uint8_t()> read;
    std::function<void(uint8_t)> write;
  };
  void connectPort(uint16_t port, PortDevice device) { ports_[port] = std::move(device); }

  // ---- hardware events ----
  void queue(const HardwareEvent& e);
  // A key typed at a terminal: the scan codes that type it on the PC's
  // keyboard, with the bytes the terminal sent for it, which the key stored
  // for them carries (TypedKeys::bytesHandedOut).
  void queueTypedKey(std::string bytes, const std::vector<uint8_t>& scanCodes);
  // Typed keys queued whose scan codes are not yet all delivered.
  size_t typedKeysInFlight() const { return typedBytes_.size(); }
  bool hasPendingEvents() const { return !events_.empty(); }
  // Delivers queued hardware interrupts while the interrupt flag is set and
  // the interrupt controller lets them through.
  void deliverPending();
  // A program polled for input and found none: the input source may queue
  // more events (or block, or end the run).
  void idlePoll();
  // The first time a program looks for a key and finds none, the keys typed
  // ahead of it come in (InputSource::typeAhead) and are delivered; true when
  // that brought some. Every later look finds nothing new here.
  bool takeTypeAhead();
  // How many times a program has waited for input: while it waits, the world
  // outside the machine (its files included) may change.
  uint64_t idlePolls() const { return idlePolls_; }
  void setInputSource(InputSource* source) { input_ = source; }
  InputSource* inputSource() const { return input_; }
  uint64_t ticksDelivered() const { return clock_.ticksDelivered(); }
  // Which keys the user typed, kept outside the PC's memory.
  TypedKeys& typedKeys() { return typedKeys_; }
  const TypedKeys& typedKeys() const { return typedKeys_; }

  // ---- time ----
  Clock& clock() { return clock_; }
  // Queues the ticks real time has made due, after a pause at most a second
  // of them (the host and the processor call it as they run).
  void catchUpTicks() { queueTicks(clock_.takeTicksDue()); }
  // The processor ran this many bytes of code: queues the ticks that makes
  // due and, as often as the clock looks at the time, lets the input source
  // look (busyLook).
  void codeRan(uint32_t bytes) {
    if (clock_.codeRan(bytes)) [[unlikely]]
      lookAfterCode();
  }
  // A program is busy (running code, calling services) and does not poll:
  // the input source may take input, show the screen or end the run, but
  // does not wait.
  void busyLook() {
    if (input_) input_->busy(*this);
  }

  // The mouse driver's way in for pointer events (set by the driver).
  std::function<void(const HardwareEvent&)> mouseEvent;

  // Name of the program that owns the processor now (for messages).
  std::function<std::string()> currentProgramName;

  // ---- observation for tests ----
  uint64_t portReads(uint16_t port) const;
  uint64_t interruptsRaised(uint8_t n) const { return interruptCount_[n]; }

 private:
  // The code at one linear address. Code taken away from a single address
  // leaves its entry empty, so that placing it there again (a handler put in
  // place around each call) neither allocates nor moves the table; freeing
  // memory takes the entries themselves away.
  struct Placed {
    uint32_t linear = 0;
    SharedCode code;  // null: nothing placed here now
  };
  [[noreturn]] static void throwNullVector(uint8_t n);
  const SharedCode* find(uint32_t linear) const;
  const Placed* entryAt(uint32_t linear) const;
  Placed* entryAt(uint32_t linear) { return const_cast<Placed*>(std::as_const(*this).entryAt(linear)); }
  void tableChanged() { recent_.fill({}); }
  const SharedCode& codeAt(FarPtr at) const;
  void run(const SharedCode& code, Regs& r);
  // Lets go of code taken away or replaced; code of a call still in progress
  // that nothing else holds is kept until the call ends.
  void drop(SharedCode& code);
  void releaseRetired();
  uint8_t readStatusPort(uint16_t port);
  void endOfInterrupt();
  bool deliverOne();
  void lookAfterCode();
  void queueTicks(uint64_t n) { events_.insert(events_.end(), n, HardwareEvent::tick()); }

  MachineConfig config_;
  Memory memory_;
  std::vector<Placed> code_;  // in the order of their addresses
  // The entries of the addresses looked up last, by a hash of the address:
  // the calls of a program go to a few handlers again and again. Emptied
  // when entries are added or taken away (their places in code_ move).
  struct Recent {
    uint32_t linear = UINT32_MAX;
    const Placed* entry = nullptr;
  };
  mutable std::array<Recent, 64> recent_{};
  std::vector<const NamedCode*> running_;  // the calls of native code in progress, innermost last
  std::vector<SharedCode> retired_;        // taken away during calls of it that are still in progress
  ForeignCode* foreign_ = nullptr;
  std::vector<std::unique_ptr<Device>> devices_;
  Bios* bios_ = nullptr;
  Dos* dos_ = nullptr;
  MouseDriver* mouse_ = nullptr;

  bool interruptFlag_ = true;
  CpuStack stack_;

  // Interrupt controller: IRQs in service until acknowledged through port 20h.
  uint8_t inService_ = 0;
  // Keyboard controller.
  uint8_t keyboardData_ = 0;
  uint8_t port61_ = 0;
  // CRT status registers: bits that toggle as they are read.
  uint8_t colourStatus_ = 0;
  uint8_t monoStatus_ = 0;

  std::deque<HardwareEvent> events_;
  std::deque<std::string> typedBytes_;  // of the TypedBytes events queued, in order
  TypedKeys typedKeys_;
  InputSource* input_ = nullptr;
  std::unique_ptr<InputSource> defaultInput_;
  Clock clock_;
  uint64_t idlePolls_ = 0;
  bool typeAheadTaken_ = false;
  uint32_t servicesSinceLook_ = 0;  // INT calls since the input source last looked

  std::map<uint16_t, PortDevice> ports_;
  std::map<uint16_t, uint64_t> portReads_;
  std::array<uint64_t, 256> interruptCount_{};
};

// Builds the default PC of the hosts and tests: BIOS, DOS, and the mouse
// driver unless the configuration leaves it out.
std::unique_ptr<Machine> boot(const MachineConfig& config = {});

}  // namespace pc
