// Activation and PopDown: the program's own stack and PSP, the interrupted
// program's state given back, re-entry excluded, critical errors answered,
// and the service wrappers' results.
#include "tests/resident/resident_fixture.hpp"

namespace resident_test {
namespace {

// The foreground program: sets its DTA, presses the hot key, waits in the
// BIOS for a key, and records what it sees afterwards.
struct ForegroundView {
  uint16_t psp = 0;
  pc::CpuStack stackBefore, stackAfter;
  uint16_t pspAfter = 0;
  pc::FarPtr dtaAfter;
};

class PopUpTest : public ResidentTest {
 protected:
  ForegroundView PressHotKey();
};

// Runs one foreground program and returns what it saw. The hot key is queued here and not acted on
// at once: the pop-up happens while the program waits in INT 16h, between stackBefore and
// stackAfter.
ForegroundView PopUpTest::PressHotKey() {
  ForegroundView view;
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo& p) {
    view.psp = p.psp;
    pc::Regs dta;
    dta.setAh(0x1A);
    dta.ds = p.dataSeg;
    dta.dx = 0x0200;
    m.interrupt(0x21, dta);
    view.stackBefore = m.stack();
    QueueHotKey(m);
    // An X pressed and released (2Dh, then 2Dh + 80h) after the hot key gives the BIOS wait a key
    // to return with; the hot key itself gives it none.
    m.queue(pc::HardwareEvent::scan(0x2D));
    m.queue(pc::HardwareEvent::scan(0xAD));
    pc::Regs key;
    key.setAh(0x00);
    m.interrupt(0x16, key);
    view.stackAfter = m.stack();
    pc::Regs r;
    r.setAh(0x51);
    m.interrupt(0x21, r);
    view.pspAfter = r.bx;
    r.setAh(0x2F);
    m.interrupt(0x21, r);
    view.dtaAfter = {r.bx, r.es};
    return 0;
  });
  return view;
}

TEST_F(PopUpTest, RunsOnTheProgramsOwnStackAndPspAndGivesTheCallersBack) {
  auto tsr = Install();
  pc::FarPtr dtaInPopUp;
  tsr->popUpBody = [&](resident::ResidentEngine&) {
    pc::Regs r;
    r.setAh(0x2F);
    machine->interrupt(0x21, r);
    dtaInPopUp = {r.bx, r.es};
  };
  ForegroundView fg = PressHotKey();
  ASSERT_EQ(tsr->activations.size(), 1u);
  const Activation& a = tsr->activations[0];
  EXPECT_EQ(a.stack.ss, tsr->process.dataSeg);
  EXPECT_EQ(a.stack.sp, InstanceWord(*tsr, layout::kMainStackPointer));
  EXPECT_EQ(a.stackSwitched, layout::kStackSwitchedMark);
  EXPECT_EQ(a.currentPsp, tsr->process.psp);
  EXPECT_EQ(a.callerPsp, fg.psp);
  // The foreground data segment lies 20h paragraphs above its PSP, so this is the address set in
  // PressHotKey: the DTA stays the caller's while the PSP is switched.
  EXPECT_EQ(dtaInPopUp, (pc::FarPtr{0x0200, static_cast<uint16_t>(fg.psp + 0x20)}));  // not changed

  // PopDown goes back to the interrupted program and not to its caller; the flag is set on the
  // line after that call and must stay false.
  EXPECT_FALSE(tsr->continuedAfterPopDown);
  EXPECT_EQ(fg.stackAfter.ss, fg.stackBefore.ss);
  EXPECT_EQ(fg.stackAfter.sp, fg.stackBefore.sp);
  EXPECT_EQ(fg.pspAfter, fg.psp);
  EXPECT_EQ(fg.dtaAfter, dtaInPopUp);
  EXPECT_EQ(InstanceWord(*tsr, layout::kStackSwitched), 0);
  EXPECT_EQ(InstanceWord(*tsr, layout::kCallerPsp), 0);
  EXPECT_EQ(EngineByte(*tsr, layout::kActive), 0);
}

TEST_F(PopUpTest, EveryActivationStartsAfresh) {
  auto tsr = Install();
  int entered = 0;
  tsr->popUpBody = [&](resident::ResidentEngine&) { ++entered; };
  PressHotKey();
  PressHotKey();
  ASSERT_EQ(tsr->activations.size(), 2u);
  EXPECT_EQ(entered, 2);
  // PopDown leaves the routine unfinished, so its stack frames are not unwound by returning; an
  // equal SP shows that the second activation starts from the same place again.
  EXPECT_EQ(tsr->activations[1].stack.sp, tsr->activations[0].stack.sp);
  EXPECT_FALSE(tsr->continuedAfterPopDown);
}

TEST_F(PopUpTest, HotKeyDuringAPopUpIsDropped) {
  auto tsr = Install();
  uint8_t pendingAfterTick = 0xAA;
  tsr->popUpBody = [&](resident::ResidentEngine&) {
    QueueHotKey(*machine);
    Deliver();
    EXPECT_EQ(EngineByte(*tsr, layout::kPendingTicks), layout::kCountdownTicks);
    // One tick takes the request from its full count to 0 because a pop-up is active; for a busy
    // DOS the count would run down step by step.
    QueueTicks(1);
    Deliver();
    pendingAfterTick = EngineByte(*tsr, layout::kPendingTicks);
  };
  PressHotKey();
  RunForeground([&](pc::Machine&, const pc::ProcessInfo&) {
    // Twenty ticks, more than the 18 a request can wait, give a request that was wrongly kept the
    // time to pop up.
    QueueTicks(20);
    Deliver();
    return 0;
  });
  EXPECT_EQ(pendingAfterTick, 0);
  EXPECT_EQ(tsr->activations.size(), 1u);
}

// An idle host may count ticks instead of delivering them while the engine
// only passes them on, not while a hot key waits for its moment.
TEST_F(PopUpTest, TicksOnlyCountWhileNoHotKeyWaits) {
  auto tsr = Install();
  EXPECT_TRUE(pc::ticksOnlyCount(*machine));
  bool countedWhileWaiting = true, countedOnceDropped = false;
  tsr->popUpBody = [&](resident::ResidentEngine&) {
    QueueHotKey(*machine);
    Deliver();
    countedWhileWaiting = pc::ticksOnlyCount(*machine);
    QueueTicks(1);  // drops the hot key pressed during the pop-up
    Deliver();
    countedOnceDropped = pc::ticksOnlyCount(*machine);
  };
  PressHotKey();
  EXPECT_FALSE(countedWhileWaiting);
  EXPECT_TRUE(countedOnceDropped);
  HookOnTop(0x08, 0x0100);
  EXPECT_FALSE(pc::ticksOnlyCount(*machine));
}

TEST_F(PopUpTest, CriticalErrorInAPopUpIsAnsweredIgnoreWithoutAPrompt) {
  machine->dos().mount('A', ::testing::TempDir());
  machine->dos().setDriveState('A', pc::DriveState::NotReady);
  auto tsr = Install();
  pc::FarPtr int24Before;
  pc::FarPtr int24During;
  bool openFailed = false;
  tsr->popUpBody = [&](resident::ResidentEngine& engine) {
    int24Before = machine->vector(0x24);
    engine.HookCriticalError();
    int24During = machine->vector(0x24);
    const char name[] = "A:\\HELP.TXT";
    machine->memory().write(tsr->process.dataSeg, 0x100,
                            std::span(reinterpret_cast<const uint8_t*>(name), sizeof name));
    pc::Regs open;
    open.ax = 0x3D02;
    open.ds = tsr->process.dataSeg;
    open.dx = 0x100;
    machine->interrupt(0x21, open);
    openFailed = open.carry;
    engine.UnhookCriticalError();
  };
  PressHotKey();
  ASSERT_EQ(tsr->activations.size(), 1u);
  EXPECT_TRUE(openFailed);
  // A new engine object over the same process still sees the error, since the number is kept in
  // the program's memory and not in the object.
  EXPECT_EQ(resident::ResidentEngine(*machine, tsr->process).LastError(), 71);
  EXPECT_EQ(machine->dos().criticalPrompts(), 0u);
  EXPECT_EQ(int24During, (pc::FarPtr{layout::kCriticalErrorHandler, tsr->process.codeSeg}));
  EXPECT_EQ(machine->vector(0x24), int24Before);
  EXPECT_EQ(InstanceWord(*tsr, layout::kSavedInt24), 0);
}

// The interrupted program's own critical-error handler may begin its code
// segment (offset 0000h); it is given back all the same.
TEST_F(PopUpTest, CriticalErrorHandlerOfTheProgramAtOffsetZeroIsGivenBack) {
  auto tsr = Install();
  tsr->popUpBody = [&](resident::ResidentEngine& engine) {
    engine.HookCriticalError();
    engine.UnhookCriticalError();
  };
  pc::FarPtr own, afterPopUp;
  RunForeground([&](pc::Machine& m, const pc::ProcessInfo& p) {
    // With offset 0 the saved offset word is zero although a handler is saved, so that word alone
    // cannot mean "nothing hooked".
    own = {0x0000, p.codeSeg};
    m.place(own, "foreground critical-error handler", [](pc::Regs& r) { r.setAl(3); });
    pc::Regs set;
    set.ax = 0x2524;
    set.ds = own.seg;
    set.dx = own.off;
    m.interrupt(0x21, set);
    QueueHotKey(m);
    QueueTicks(1);
    Deliver();
    // Read before the program ends, because DOS puts vector 24h back from the PSP when a program
    // terminates.
    afterPopUp = m.vector(0x24);
    return 0;
  });
  ASSERT_EQ(tsr->activations.size(), 1u);
  EXPECT_EQ(afterPopUp, own);
  EXPECT_EQ(InstanceWord(*tsr, layout::kSavedInt24), 0);
  EXPECT_EQ(InstanceWord(*tsr, layout::kSavedInt24 + 2), 0);
}

using ServiceWrappers = ResidentTest;

TEST_F(ServiceWrappers, FunctionZeroThroughTheHookEndsTheProgramWithItsReturnCode) {
  Install();
  bool after = false;
  int code = RunForeground([&](pc::Machine& m, const pc::ProcessInfo&) {
    pc::Regs r;
    // Function 00h with 7 in AL: the program must end inside the call and give 7. Had the call
    // returned, the result would be 99 and the flag true.
    r.ax = 0x0007;
    m.interrupt(0x21, r);
    after = true;
    return 99;
  });
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(after);
}

TEST_F(ServiceWrappers, BiosDiskStatusInTheCarryReachesTheCaller) {
  // The slow disk goes in first, so the engine's hooks lie above it and its INT 13h service runs
  // with the engine's count already raised.
  InstallSlowDisk();
  Install();
  pc::Regs r;
  r.setAh(0x02);
  machine->interrupt(0x13, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ah(), 0x80);
  EXPECT_EQ(biosBusySeenByDisk, 1);  // counted while the service ran
}

TEST_F(ServiceWrappers, AbsoluteDiskResultFlagsReachTheCallerAndTheCountReturnsToZero) {
  auto tsr = Install();
  for (uint8_t vector : {uint8_t{0x25}, uint8_t{0x26}}) {
    pc::Regs r;
    r.setAl(0);
    machine->interrupt(vector, r);
    EXPECT_TRUE(r.carry) << int{vector};
    EXPECT_EQ(r.ax, 0x8002) << int{vector};
  }
  // Both calls ended with an error, and the count must come down then too; left above zero, it
  // would show the BIOS as busy from then on.
  EXPECT_EQ(EngineByte(*tsr, layout::kBiosBusy), 0);
}

}  // namespace
}  // namespace resident_test
