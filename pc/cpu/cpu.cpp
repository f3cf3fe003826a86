#include "pc/cpu/cpu.hpp"

#include "pc/cpu/real_program.hpp"
#include "pc/cpu/x86_library.hpp"
#include "pc/dos/dos.hpp"

#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pc {

namespace {

constexpr uint16_t kCarry = 0x0001, kZero = 0x0040, kTrap = 0x0100, kInterrupt = 0x0200;
constexpr uint16_t kFlagsAtStart = 0x0202;
constexpr uint8_t kHalt = 0xF4, kIret = 0xCF;
constexpr size_t kServiceRegs = 9;  // AX, BX, CX, DX, SI, DI, BP, DS, ES

// How deeply runs of x86 code may nest. Unicorn 2.0.1 crashes the host
// (SIGSEGV in uc_emu_start) when its runs nest about 64 deep; this stays
// well below that.
constexpr int kDeepestRuns = 48;

std::string hexAddress(uint16_t seg, uint16_t off) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", seg, off);
  return text;
}

FarPtr farOf(uint32_t linear) { return FarPtr{static_cast<uint16_t>(linear & 0xF), static_cast<uint16_t>(linear >> 4)}; }

}  // namespace

struct Cpu::Engine {
  Machine& machine;
  const X86Library& x86 = x86Library();
  uc_engine* uc = nullptr;
  std::exception_ptr pending;      // thrown inside a hook, rethrown when the run returns
  std::string fault;               // an invalid instruction, reported when the run returns
  bool deliveryDue = false;        // a block hook stopped the run to deliver interrupts
  uint32_t resumeAt = 0;           // the block it stopped before, which has not run yet
  std::map<uint32_t, uc_hook> nativeEntries;  // a code hook at each address native code is placed
  std::vector<uc_context*> saved;             // one context per nesting level of calls from native code
  int depth = 0;

  explicit Engine(Machine& m);
  ~Engine();

  // ---- registers ----
  uint16_t reg(int id) const {
    uint64_t v = 0;
    x86.regRead(uc, id, &v);
    return static_cast<uint16_t>(v);
  }
  void setReg(int id, uint16_t value) {
    uint64_t v = value;
    x86.regWrite(uc, id, &v);
  }
  // What x86 code holds as it crosses into native code.
  struct Crossing {
    Regs regs;  // carry and zero from FLAGS
    uint16_t ss = 0, sp = 0, flags = 0;
  };
  Crossing crossing() const;
  Regs serviceRegs() const { return crossing().regs; }
  void loadServiceRegs(const Regs& r);
  void loadChangedRegs(const Regs& was, const Regs& r);
  void writeServiceRegs(const std::array<uint16_t, kServiceRegs>& words, const std::array<bool, kServiceRegs>& which);
  void push(uint16_t value);
  void setCsIp(FarPtr at) {
    setReg(UC_X86_REG_CS, at.seg);
    setReg(UC_X86_REG_IP, at.off);
  }

  // ---- running ----
  void execute(uint32_t until);
  void deliverHardwareInterrupts();
  void resumeAtStoppedBlock();
  void callFromNative(FarPtr target, Regs& r, bool asInterrupt, bool interruptFlag);
  uc_context* contextOfThisLevel();
  template <typename Body>
  void guarded(Body body);

  // ---- hooks ----
  void onInterrupt(uint32_t n);
  void onNativeEntry(uint32_t linear);
  void onBlock(uint32_t linear, uint32_t size);
  void enterX86Interrupt(FarPtr handler);
  // A code hook that runs the native code placed at this address first.
  void hookNativeEntry(uint32_t linear);
  // Translations of the code in [begin, end) are dropped: its bytes changed.
  void dropTranslations(uint32_t begin, uint32_t end);

  // ---- crossing into native code ----
  template <typename Native>
  Regs crossToNative(const Crossing& from, uint16_t sp, Native native);
  void runNativeInterrupt(uint8_t n);
};

namespace {

Cpu::Engine& engineOf(void* data) { return *static_cast<Cpu::Engine*>(data); }

void interruptHook(uc_engine*, uint32_t n, void* data) { engineOf(data).onInterrupt(n); }

void nativeEntryHook(uc_engine*, uint64_t address, uint32_t, void* data) {
  engineOf(data).onNativeEntry(static_cast<uint32_t>(address));
}

void blockHook(uc_engine*, uint64_t address, uint32_t size, void* data) {
  engineOf(data).onBlock(static_cast<uint32_t>(address), size);
}

uint32_t inHook(uc_engine*, uint32_t port, int size, void* data) {
  Cpu::Engine& e = engineOf(data);
  uint32_t value = 0xFFFF;
  e.guarded([&] {
    auto p = static_cast<uint16_t>(port);
    value = e.machine.in(p);
    if (size == 2) value |= uint32_t{e.machine.in(static_cast<uint16_t>(p + 1))} << 8;
  });
  return value;
}

void outHook(uc_engine*, uint32_t port, int size, uint32_t value, void* data) {
  Cpu::Engine& e = engineOf(data);
  e.guarded([&] {
    auto p = static_cast<uint16_t>(port);
    e.machine.out(p, static_cast<uint8_t>(value));
    if (size == 2) e.machine.out(static_cast<uint16_t>(p + 1), static_cast<uint8_t>(value >> 8));
  });
}

bool invalidInstructionHook(uc_engine* uc, void* data) {
  Cpu::Engine& e = engineOf(data);
  e.fault = "invalid instruction at " + hexAddress(e.reg(UC_X86_REG_CS), e.reg(UC_X86_REG_IP));
  e.x86.emuStop(uc);
  return false;
}

// Code never runs at 0000:0000, where the interrupt vectors are.
void vectorTableHook(uc_engine* uc, uint64_t, uint32_t, void* data) {
  Cpu::Engine& e = engineOf(data);
  e.fault = "a jump to 0000:0000, into the interrupt vectors";
  e.x86.emuStop(uc);
}

void check(uc_err error, const char* what) {
  if (error != UC_ERR_OK)
    throw MachineFault(std::string("x86 processor: ") + what + ": " + x86Library().strerror(error));
}

}  // namespace

// The machine's memory is one RAM region. Unicorn 2.0.1 counts every page
// of RAM as possibly holding translated code, so that each store takes its
// slow path (the check for code to invalidate) whatever the page holds; no
// way of mapping or hooking avoids that in this version (later ones keep
// stores to pages without code on the fast path).
Cpu::Engine::Engine(Machine& m) : machine(m) {
  check(x86.open(UC_ARCH_X86, UC_MODE_16, &uc), "cannot start");
  check(x86.memMapPtr(uc, 0, Memory::kSize, UC_PROT_ALL, m.memory().base()), "cannot map memory");
  uc_hook h;
  check(x86.hookAdd(uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(interruptHook), this, 1, 0), "hook");
  check(x86.hookAdd(uc, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(blockHook), this, 1, 0), "hook");
  check(x86.hookAdd(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(inHook), this, 1, 0, UC_X86_INS_IN), "hook");
  check(x86.hookAdd(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(outHook), this, 1, 0, UC_X86_INS_OUT), "hook");
  check(x86.hookAdd(uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(vectorTableHook), this, 0, 0), "hook");
  check(x86.hookAdd(uc, &h, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(invalidInstructionHook), this, 1, 0),
        "hook");
}

void Cpu::Engine::hookNativeEntry(uint32_t linear) {
  if (nativeEntries.count(linear)) return;
  uc_hook h;
  check(x86.hookAdd(uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(nativeEntryHook), this, linear, linear), "hook");
  nativeEntries[linear] = h;
}

void Cpu::Engine::dropTranslations(uint32_t begin, uint32_t end) {
  x86.ctl(uc, UC_CTL_WRITE(UC_CTL_TB_REMOVE_CACHE, 2), uint64_t{begin}, uint64_t{end});
}

Cpu::Engine::~Engine() {
  for (uc_context* c : saved) x86.contextFree(c);
  x86.close(uc);
}

// A C++ exception must never unwind through Unicorn: it is kept, the run is
// stopped, and execute() throws it again once uc_emu_start has returned.
template <typename Body>
void Cpu::Engine::guarded(Body body) {
  try {
    body();
  } catch (...) {
    if (!pending) pending = std::current_exception();
    x86.emuStop(uc);
  }
}

// The registers a native service takes and gives, with the stack and FLAGS
// of the code that calls it: read in one call, and only those the service
// changed written back, since a service called in a polling loop crosses
// here every time (and reading FLAGS computes the lazy flags).
namespace {
constexpr std::array<int, kServiceRegs + 3> kCrossingRegIds{
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,    UC_X86_REG_DI,
    UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_SP, UC_X86_REG_EFLAGS};

std::array<uint16_t, kServiceRegs> wordsOf(const Regs& r) {
  return {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.ds, r.es};
}
}  // namespace

Cpu::Engine::Crossing Cpu::Engine::crossing() const {
  std::array<uint64_t, kCrossingRegIds.size()> values{};
  std::array<void*, kCrossingRegIds.size()> into{};
  for (size_t i = 0; i < values.size(); ++i) into[i] = &values[i];
  std::array<int, kCrossingRegIds.size()> ids = kCrossingRegIds;
  x86.regReadBatch(uc, ids.data(), into.data(), static_cast<int>(ids.size()));
  auto word = [&](size_t i) { return static_cast<uint16_t>(values[i]); };
  Crossing c;
  c.regs.ax = word(0);
  c.regs.bx = word(1);
  c.regs.cx = word(2);
  c.regs.dx = word(3);
  c.regs.si = word(4);
  c.regs.di = word(5);
  c.regs.bp = word(6);
  c.regs.ds = word(7);
  c.regs.es = word(8);
  c.ss = word(9);
  c.sp = word(10);
  c.flags = word(11);
  c.regs.carry = c.flags & kCarry;
  c.regs.zero = c.flags & kZero;
  return c;
}

void Cpu::Engine::loadServiceRegs(const Regs& r) {
  std::array<bool, kServiceRegs> all{};
  all.fill(true);
  writeServiceRegs(wordsOf(r), all);
}

void Cpu::Engine::loadChangedRegs(const Regs& was, const Regs& r) {
  std::array<uint16_t, kServiceRegs> before = wordsOf(was), after = wordsOf(r);
  std::array<bool, kServiceRegs> changed{};
  for (size_t i = 0; i < kServiceRegs; ++i) changed[i] = after[i] != before[i];
  writeServiceRegs(after, changed);
}

void Cpu::Engine::writeServiceRegs(const std::array<uint16_t, kServiceRegs>& words,
                                   const std::array<bool, kServiceRegs>& which) {
  std::array<int, kServiceRegs> ids{};
  std::array<uint64_t, kServiceRegs> values{};
  std::array<void*, kServiceRegs> from{};
  int count = 0;
  for (size_t i = 0; i < kServiceRegs; ++i) {
    if (!which[i]) continue;
    ids[count] = kCrossingRegIds[i];
    values[count] = words[i];
    from[count] = &values[count];
    ++count;
  }
  if (count) x86.regWriteBatch(uc, ids.data(), from.data(), count);
}

void Cpu::Engine::push(uint16_t value) {
  auto sp = static_cast<uint16_t>(reg(UC_X86_REG_SP) - 2);
  setReg(UC_X86_REG_SP, sp);
  machine.memory().write16(reg(UC_X86_REG_SS), sp, value);
}

// Runs from CS:IP until the code reaches `until`, delivering hardware
// interrupts where a block hook stopped for them and waiting out HLT.
void Cpu::Engine::execute(uint32_t until) {
  if (depth >= kDeepestRuns)
    throw MachineFault("x86 processor: stack overflow: x86 code and the services it calls nest " +
                       std::to_string(kDeepestRuns) + " deep");
  ++depth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth};
  for (;;) {
    uint32_t begin = Memory::linear(reg(UC_X86_REG_CS), reg(UC_X86_REG_IP));
    if (begin == until) return;
    uc_err error = x86.emuStart(uc, begin, until, 0, 0);
    if (pending) std::rethrow_exception(std::exchange(pending, nullptr));
    if (!fault.empty()) throw MachineFault("x86 processor: " + std::exchange(fault, {}));
    check(error, "run stopped");
    if (deliveryDue) {
      deliveryDue = false;
      resumeAtStoppedBlock();
      deliverHardwareInterrupts();
      continue;
    }
    uint32_t at = Memory::linear(reg(UC_X86_REG_CS), reg(UC_X86_REG_IP));
    if (at == until) return;
    if (machine.memory().at(at - 1) == kHalt) {  // HLT: wait for the next interrupt
      machine.idlePoll();
      deliverHardwareInterrupts();
    }
  }
}

namespace {
// FLAGS with the carry and zero that native code returned.
uint16_t withResults(uint16_t flags, const Regs& r) {
  return static_cast<uint16_t>((flags & ~(kCarry | kZero)) | (r.carry ? kCarry : 0) | (r.zero ? kZero : 0));
}
}  // namespace

// Every way from x86 code into native code crosses here: the native code
// sees the registers and the interrupt flag of the x86 code and its stack,
// at sp (below the frame the way in stands for), and the registers it
// leaves are the x86 code's again. Where its carry and zero go is the
// caller's to say.
template <typename Native>
Regs Cpu::Engine::crossToNative(const Crossing& from, uint16_t sp, Native native) {
  Regs r = from.regs;
  CpuStack outer = machine.stack();
  machine.stack() = CpuStack{from.ss, sp};
  if (from.flags & kInterrupt)
    machine.sti();
  else
    machine.cli();
  native(r);
  machine.stack() = outer;
  // Code the native code called has run and its processor state was put
  // back: the x86 code's registers are as they were read.
  loadChangedRegs(from.regs, r);
  return r;
}

// A stop asked for in a block hook takes effect before that block runs, but
// Unicorn may then leave IP at the start of the block before it, whose work
// (a CALL's push, say) is already done: the interrupt must return to the
// stopped block, or that work is done twice.
void Cpu::Engine::resumeAtStoppedBlock() {
  uint16_t cs = reg(UC_X86_REG_CS);
  setReg(UC_X86_REG_IP, static_cast<uint16_t>(resumeAt - Memory::linear(cs, 0)));
}

// Hardware interrupts are native code too: the BIOS's handlers, or x86
// handlers called from there, run on the stack of the code they interrupt.
void Cpu::Engine::deliverHardwareInterrupts() {
  Crossing from = crossing();
  if (!(from.flags & kInterrupt)) return;
  crossToNative(from, from.sp, [this](Regs&) { machine.deliverPending(); });
}

// Where the state of the x86 code running now is kept while code nested in
// it (called from native code, or a program it EXECs) runs.
uc_context* Cpu::Engine::contextOfThisLevel() {
  while (saved.size() <= static_cast<size_t>(depth)) {
    uc_context* c = nullptr;
    check(x86.contextAlloc(uc, &c), "cannot keep state");
    saved.push_back(c);
  }
  uc_context* context = saved[static_cast<size_t>(depth)];
  check(x86.contextSave(uc, context), "cannot keep state");
  return context;
}

namespace {
struct RestoreContext {
  Cpu::Engine& engine;
  uc_context* context;
  ~RestoreContext() { engine.x86.contextRestore(engine.uc, context); }
};
}  // namespace

// Native code calls x86 code: the registers it gives, a return to the stub
// on the stack it runs on, and the processor state of any x86 code below it
// kept and put back.
void Cpu::Engine::callFromNative(FarPtr target, Regs& r, bool asInterrupt, bool interruptFlag) {
  RestoreContext restore{*this, contextOfThisLevel()};

  loadServiceRegs(r);
  setReg(UC_X86_REG_SS, machine.stack().ss);
  setReg(UC_X86_REG_SP, machine.stack().sp);
  auto resultFlags = static_cast<uint16_t>(0x0002 | (r.carry ? kCarry : 0) | (r.zero ? kZero : 0));
  if (asInterrupt) push(static_cast<uint16_t>(resultFlags | (interruptFlag ? kInterrupt : 0)));
  push(kReturnStub.seg);
  push(kReturnStub.off);
  setReg(UC_X86_REG_EFLAGS, static_cast<uint16_t>(resultFlags | (asInterrupt || !machine.interruptsEnabled() ? 0 : kInterrupt)));
  setCsIp(target);
  execute(kReturnStub.linear());
  r = serviceRegs();
}

// ---- hooks ----

void Cpu::Engine::onInterrupt(uint32_t n) {
  guarded([&] {
    auto number = static_cast<uint8_t>(n);
    FarPtr handler = machine.handlerOf(number);
    if (machine.hasCodeAt(handler))
      runNativeInterrupt(number);
    else
      enterX86Interrupt(handler);
  });
}

// What INT does on a PC, which Unicorn leaves to the hook: FLAGS, CS and IP
// pushed, IF and TF cleared, CS:IP from the vector.
void Cpu::Engine::enterX86Interrupt(FarPtr handler) {
  uint16_t flags = reg(UC_X86_REG_EFLAGS);
  uint16_t cs = reg(UC_X86_REG_CS), ip = reg(UC_X86_REG_IP);
  push(flags);
  push(cs);
  push(ip);
  setReg(UC_X86_REG_EFLAGS, static_cast<uint16_t>(flags & ~(kInterrupt | kTrap)));
  setCsIp(handler);
}

// A native service called by INT from x86 code: it runs below the FLAGS, CS
// and IP the INT stands for, and its carry and zero results come back in
// FLAGS, as its IRET or RETF 2 would leave them.
void Cpu::Engine::runNativeInterrupt(uint8_t n) {
  Crossing from = crossing();
  auto belowFrame = static_cast<uint16_t>(from.sp - 6);
  Regs r = crossToNative(from, belowFrame, [&](Regs& called) { machine.interrupt(n, called); });
  uint16_t flags = withResults(from.flags, r);
  if (flags != from.flags) setReg(UC_X86_REG_EFLAGS, flags);
}

// x86 code jumped or called into native code (chaining to a handler it
// replaced): the native code runs on the frame the caller built, its carry
// and zero go into the FLAGS of that frame, and the IRET byte placed at the
// entry returns.
void Cpu::Engine::onNativeEntry(uint32_t linear) {
  guarded([&] {
    FarPtr at = farOf(linear);
    if (!machine.hasCodeAt(at)) return;
    Crossing from = crossing();
    Regs r = crossToNative(from, from.sp, [&](Regs& called) { machine.jump(at, called); });
    Memory& m = machine.memory();
    auto framed = static_cast<uint16_t>(from.sp + 4);
    m.write16(from.ss, framed, withResults(m.read16(from.ss, framed), r));
  });
}

// The time and the input source are looked at as code runs, so that keys,
// ticks and an end of the run come while a program computes. The code
// bytes of each block are the virtual clock, the same in every run; the
// hook leaves blocks chained and costs a few percent, where an instruction
// count given to the run would hook every instruction.
void Cpu::Engine::onBlock(uint32_t linear, uint32_t size) {
  guarded([&] { machine.codeRan(size); });
  if (machine.hasPendingEvents() && (reg(UC_X86_REG_EFLAGS) & kInterrupt)) {
    deliveryDue = true;
    resumeAt = linear;
    x86.emuStop(uc);
  }
}

// ---- Cpu ----

Cpu::Cpu(Machine& machine) : machine_(machine) {
  machine.memory().write8(kReturnStub.seg, kReturnStub.off, kHalt);
  machine.setForeignCode(this);
  machine.clock().setProcessor(true);
}

Cpu::~Cpu() {
  if (machine_.foreignCode() != this) return;
  machine_.setForeignCode(nullptr);
  machine_.clock().setProcessor(false);
}

// The engine starts with the first x86 code to run, and learns then where
// native code was placed before.
Cpu::Engine& Cpu::engine() {
  if (!engine_) {
    engine_ = std::make_unique<Engine>(machine_);
    for (uint32_t linear : nativeEntries_) engine_->hookNativeEntry(linear);
  }
  return *engine_;
}

Cpu* Cpu::of(Machine& machine) { return dynamic_cast<Cpu*>(machine.foreignCode()); }

void Cpu::run(const CpuStart& s) {
  Engine& e = engine();
  RestoreContext restore{e, e.contextOfThisLevel()};  // a program EXECed by x86 code
  Regs r;
  r.ax = s.ax;
  r.bx = s.bx;
  r.cx = s.cx;
  r.dx = s.dx;
  r.si = s.si;
  r.di = s.di;
  r.bp = s.bp;
  r.ds = s.ds;
  r.es = s.es;
  e.loadServiceRegs(r);
  e.setReg(UC_X86_REG_SS, s.ss);
  e.setReg(UC_X86_REG_SP, s.sp);
  e.setReg(UC_X86_REG_EFLAGS, kFlagsAtStart);
  e.setCsIp(FarPtr{s.ip, s.cs});
  e.execute(kReturnStub.linear());
  throw MachineFault("x86 processor: a program ran into " + hexAddress(kReturnStub.seg, kReturnStub.off));
}

bool Cpu::canNestRun() const { return !engine_ || engine_->depth < kDeepestRuns; }

void Cpu::memoryWritten(uint32_t begin, uint32_t end) {
  if (engine_) engine_->dropTranslations(begin, end);
}

void Cpu::callInterrupt(FarPtr handler, Regs& r, bool interruptFlag) {
  engine().callFromNative(handler, r, true, interruptFlag);
}

void Cpu::callFar(FarPtr target, Regs& r) { engine().callFromNative(target, r, false, false); }

// x86 code that jumps to native code finds an IRET there, and a code hook
// that runs the native code first.
void Cpu::nativeCodePlaced(FarPtr at) {
  uint32_t linear = at.linear();
  machine_.memory().at(linear) = kIret;
  nativeEntries_.insert(linear);
  if (!engine_) return;
  engine_->dropTranslations(linear, linear + 1);
  engine_->hookNativeEntry(linear);
}

Cpu& attachCpu(Machine& machine) {
  auto cpu = std::make_unique<Cpu>(machine);
  Cpu& attached = *cpu;
  machine.attach(std::move(cpu), nullptr, nullptr, nullptr);
  machine.dos().setProgramLoader(RealProgramLoader(machine));
  return attached;
}

void attachProcessor(Machine& machine) { attachCpu(machine); }

}  // namespace pc

// Unicorn 2.0.1 never frees the bitmap it keeps of a page whose translated
// code is then written into, as a .COM program does with data beside its
// code: the library's leak, kept out of the leak checker's report so that a
// sanitizer run shows ours.
#if defined(__SANITIZE_ADDRESS__)
#define TX_CPU_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TX_CPU_LEAK_CHECKED 1
#endif
#endif
#ifdef TX_CPU_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:tb_invalidate_phys_page_fast\n"; }
#endif
