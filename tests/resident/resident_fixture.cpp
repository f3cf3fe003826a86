/*
 * Runs a small resident program and foreground programs on a simulated PC, and lets the tests
 * queue keys and ticks and read back what happened. RunTsr loads a fresh TestTsr, whose command
 * tail chooses what main does; an armed copy later enters PopUp, notes the machine's state in
 * activations, runs the test's body and leaves through PopDown. Queued events wait for delivery,
 * so a test queues first and then calls Deliver or another service. Handlers meant to lie under
 * the engine's hooks, such as the slow disk, go in before Install, later programs after it.
 */
#include "tests/resident/resident_fixture.hpp"

namespace resident_test {

namespace {
constexpr uint16_t kLaterProgramSeg = 0xD000;  // above the arena: code of the tests' own handlers
constexpr uint16_t kSlowDosOffset = 0x0010;
constexpr uint16_t kSlowBiosDiskOffset = 0x0020;

bool Has(const std::string& tail, const char* option) { return tail.find(option) != std::string::npos; }
}  // namespace

int TestTsr::main(pc::Machine& machine, const pc::ProcessInfo& info) {
  resident::ResidentEngine engine(machine, info);
  engine.StartUp();
  process = info;
  // The engine is captured by value, since main's own object is gone by the time a hot key calls
  // the routine.
  auto routine = [this, &machine, engine]() mutable { PopUp(machine, engine); };
  if (Has(info.tail, "/A")) {
    engine.ArmPopUp(kHotKey, kId, routine);
    armErrors.push_back(engine.LastError());
    return 0;
  }
  foundCopy = engine.FindResidentCopy(kId);
  if (Has(info.tail, "/U")) {
    if (foundCopy == 0) return 0;
    if (beforeRemoval) beforeRemoval();
    removal = engine.RemoveResidentCopy(foundCopy, kId);
    return 0;
  }
  if (foundCopy != 0) return 0;
  engine.ArmPopUp(kHotKey, kId, routine);
  armErrors.push_back(engine.LastError());
  if (Has(info.tail, "/2")) {
    engine.ArmPopUp(kHotKey, kId, routine);
    armErrors.push_back(engine.LastError());
  }
  // The DOS call lets the queued hot key and tick arrive while the engine is armed but not yet
  // resident.
  if (Has(info.tail, "/K")) {
    QueueHotKey(machine);
    machine.queue(pc::HardwareEvent::tick());
    pc::Regs version;
    version.setAh(0x30);
    machine.interrupt(0x21, version);
  }
  engine.StayResident(kId);
  return 1;
}

void TestTsr::PopUp(pc::Machine& machine, resident::ResidentEngine& engine) {
  pc::Regs psp;
  psp.setAh(0x51);
  machine.interrupt(0x21, psp);
  pc::FarPtr inDos = machine.dos().inDosAddress();
  pc::Memory& m = machine.memory();
  activations.push_back({machine.stack(), psp.bx, m.read8(inDos.seg, inDos.off),
                         m.read16(process.dataSeg, layout::kStackSwitched),
                         m.read16(process.dataSeg, layout::kCallerPsp), machine.ticksDelivered()});
  if (popUpBody) popUpBody(engine);
  engine.PopDown();
  continuedAfterPopDown = true;
}

ResidentTest::ResidentTest() : machine(pc::boot()) {}

std::shared_ptr<TestTsr> ResidentTest::RunTsr(const std::string& tail, std::function<void(TestTsr&)> prepare) {
  auto copy = std::make_shared<TestTsr>();
  if (prepare) prepare(*copy);
  machine->dos().run(copy, "C:\\TESTTSR.EXE", tail);
  return copy;
}

std::shared_ptr<TestTsr> ResidentTest::Install() {
  resident = RunTsr();
  EXPECT_TRUE(machine->dos().lastRunStayedResident());
  return resident;
}

int16_t ResidentTest::Remove() { return RunTsr("/U")->removal; }

int ResidentTest::RunForeground(Foreground::Body body) {
  return machine->dos().run(std::make_shared<Foreground>(std::move(body)), "C:\\FOREGND.EXE", "");
}

void ResidentTest::UseScript(const std::string& text) {
  pc::KeyScript steps;
  ASSERT_EQ(pc::parseKeyScript(text, steps), "");
  // The fixture keeps the source, since the machine is given a bare pointer to it.
  script = std::make_unique<pc::ScriptSource>(std::move(steps));
  machine->setInputSource(script.get());
}

// The fields read here lie in the copy's code segment, those of InstanceWord in its data segment.
uint8_t ResidentTest::EngineByte(const TestTsr& copy, uint16_t field) const {
  return machine->memory().read8(copy.process.codeSeg, field);
}

uint16_t ResidentTest::InstanceWord(const TestTsr& copy, uint16_t field) const {
  return machine->memory().read16(copy.process.dataSeg, field);
}

pc::FarPtr ResidentTest::HandlerOf(const TestTsr& copy, uint8_t vector) const {
  return {layout::HandlerOffset(vector), copy.process.codeSeg};
}

std::vector<pc::FarPtr> ResidentTest::VectorTable() const {
  std::vector<pc::FarPtr> table;
  for (int n = 0; n < 256; ++n) table.push_back(machine->vector(static_cast<uint8_t>(n)));
  return table;
}

void ResidentTest::HookOnTop(uint8_t vector, uint16_t offset) {
  // Taken before the vector changes; read later it would be the new handler, which would then jump
  // to itself.
  pc::FarPtr previous = machine->vector(vector);
  pc::Machine& m = *machine;
  m.place({offset, kLaterProgramSeg}, "later program", [&m, previous](pc::Regs& r) { m.jump(previous, r); });
  m.setVector(vector, {offset, kLaterProgramSeg});
}

void ResidentTest::InstallSlowDisk() {
  pc::Machine& m = *machine;
  pc::FarPtr dos = m.vector(0x21);
  m.place({kSlowDosOffset, kLaterProgramSeg}, "slow DOS read", [this, &m, dos](pc::Regs& r) {
    if (r.ah() == 0x3F) {
      pc::FarPtr inDos = m.dos().inDosAddress();
      // Raises InDOS by hand, as the real DOS handler has not been entered yet, so that DOS counts
      // as busy during the ticks below.
      m.memory().write8(inDos.seg, inDos.off, static_cast<uint8_t>(m.memory().read8(inDos.seg, inDos.off) + 1));
      pc::Regs disk;
      disk.setAh(0x02);
      m.interrupt(0x13, disk);
      m.sti();
      // With dosBusyTicks 17 a request that starts at 18 is left with 1 after these ticks; with 18
      // it is dropped.
      QueueTicks(dosBusyTicks);
      m.deliverPending();
      m.memory().write8(inDos.seg, inDos.off, static_cast<uint8_t>(m.memory().read8(inDos.seg, inDos.off) - 1));
      m.cli();
    }
    m.jump(dos, r);
  });
  m.setVector(0x21, {kSlowDosOffset, kLaterProgramSeg});
  m.place({kSlowBiosDiskOffset, kLaterProgramSeg}, "slow BIOS disk", [this, &m](pc::Regs& r) {
    if (resident) biosBusySeenByDisk = EngineByte(*resident, layout::kBiosBusy);
    m.sti();
    QueueTicks(biosBusyTicks);
    m.deliverPending();
    r.setAh(0x80);  // timeout: no disk in the drive
    r.carry = true;
  });
  m.setVector(0x13, {kSlowBiosDiskOffset, kLaterProgramSeg});
}

void ResidentTest::Deliver() {
  pc::Regs r;
  // Asking for the DOS version is a call without side effects, made here for the event delivery
  // that goes with it.
  r.setAh(0x30);
  machine->interrupt(0x21, r);
}

void ResidentTest::QueueTicks(int n) {
  for (int i = 0; i < n; ++i) machine->queue(pc::HardwareEvent::tick());
}

void ResidentTest::QueueKeys(std::initializer_list<uint8_t> codes) {
  for (uint8_t c : codes) machine->queue(pc::HardwareEvent::scan(c));
}

// Ctrl, left Shift and F1 go down and come up in reverse order, so no shift key stays held to
// change the keys that follow. The casts are needed because | yields int and the list must have
// one type.
void QueueHotKey(pc::Machine& m) {
  for (uint8_t c : {kCtrl, kLeftShift, kF1, static_cast<uint8_t>(kF1 | kBreak),
                    static_cast<uint8_t>(kLeftShift | kBreak), static_cast<uint8_t>(kCtrl | kBreak)})
    m.queue(pc::HardwareEvent::scan(c));
}

}  // namespace resident_test
