// Real DOS programs on the x86 processor: loading, console output, video
// memory and the CRT controller, hooking and chaining, exceptions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/bios/bios.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/cpu/real_program.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
#include "tests/pc/cpu/real_machine.hpp"

namespace {

using cputest::RealMachine;

TEST(RealProgram, ComWritesThroughDosAndEndsWithItsCode) {
  RealMachine rm;
  EXPECT_EQ(rm.run("HELLO.COM", " one two"), 7);
  EXPECT_EQ(rm.output(), "Hello from a real program\r\nWritten to handle 1\r\n one two");
  EXPECT_EQ(rm.row(1).substr(0, 25), "Hello from a real program");
  EXPECT_EQ(rm.row(3).substr(0, 8), " one two");
}

TEST(RealProgram, VideoMemoryAndTheCursorThroughTheCrtController) {
  RealMachine rm;
  EXPECT_EQ(rm.run("VIDEO.COM"), 0);  // RET to PSP:0000, INT 20h
  EXPECT_EQ(rm.row(3).substr(3, 6), "Direct");
  pc::TextScreen s = pc::displayedScreen(rm.machine());
  EXPECT_EQ(s.cell(2, 3) >> 8, 0x1E);
  EXPECT_EQ(s.cursorRow, 4);
  EXPECT_EQ(s.cursorColumn, 9);
}

TEST(RealProgram, DivideByZeroEndsTheProgramWithDosMessage) {
  RealMachine rm;
  rm.run("DIVIDE.COM");
  EXPECT_EQ(rm.output(), "Dividing\r\nDivide overflow\r\n");
}

TEST(RealProgram, HookOnDosChainsToItAndIsTakenAway) {
  RealMachine rm;
  pc::FarPtr dos = rm.machine().vector(0x21);
  // The hook sees the first 09h and the 25h that sets the vector back; the
  // second 09h goes straight to DOS, with the text as the hook left it.
  EXPECT_EQ(rm.run("HOOK21.COM"), 2);
  EXPECT_EQ(rm.output(), "*hained\r\n*hained\r\n");
  EXPECT_EQ(rm.machine().vector(0x21), dos);
}

TEST(RealProgram, ExeIsRelocatedWithItsOwnStack) {
  RealMachine rm;
  EXPECT_EQ(rm.run("RELOCS.EXE"), 42);
  EXPECT_EQ(rm.output(), "Relocated data\r\n");
}

}  // namespace

namespace {

TEST(RealProgram, TimerTicksWaitWhileInterruptsAreOffAndComeAfterSti) {
  RealMachine rm;
  EXPECT_EQ(rm.run("MASKED.COM"), 0);
  EXPECT_GT(rm.machine().ticksDelivered(), 1u);
}

// Timer interrupts arriving between the calls of a long computation leave
// its result as it is with interrupts off (the value DOSBox prints too).
TEST(RealProgram, TicksDuringNearCallsLeaveTheComputedResultAsWithInterruptsOff) {
  RealMachine on, off;
  ASSERT_EQ(on.run("CALLSUM.COM"), 0);
  EXPECT_EQ(on.output(), "4A9A2649\r\n");
  EXPECT_GT(on.machine().ticksDelivered(), 100u);
  ASSERT_EQ(off.run("CALLSUM.COM", " C"), 0);
  EXPECT_EQ(off.output(), "4A9A2649\r\n");
}

// The virtual clock counts code run: two runs see the same ticks at the same points.
TEST(RealProgram, TheVirtualClockIsTheSameEveryRun) {
  RealMachine first, second;
  first.run("MASKED.COM");
  second.run("MASKED.COM");
  EXPECT_EQ(first.machine().ticksDelivered(), second.machine().ticksDelivered());
  EXPECT_EQ(first.machine().clock().codeBytesRun(), second.machine().clock().codeBytesRun());
  EXPECT_EQ(first.machine().memory().read32(0x40, 0x6C), second.machine().memory().read32(0x40, 0x6C));
}

TEST(RealProgram, HookedKeyboardInterruptRunsX86CodeThatChainsToTheBios) {
  RealMachine rm;
  pc::KeyScript script;
  ASSERT_EQ(pc::parseKeyScript("\"ok\" Enter", script), "");
  pc::ScriptSource keys(script);
  rm.machine().setInputSource(&keys);
  pc::FarPtr bios = rm.machine().vector(0x09);
  // A make and a break code for each of o, k, Enter; Enter's break may come after.
  int count = rm.run("KEYS.COM");
  EXPECT_EQ(rm.output(), "ok");
  EXPECT_GE(count, 5);
  EXPECT_LE(count, 6);
  EXPECT_EQ(rm.machine().vector(0x09), bios);
}

// An input source that ends the run the third time it is asked while a
// program is busy, as the terminal host does on Ctrl-C.
struct EndedWhileBusy : pc::MachineStop {
  EndedWhileBusy() : MachineStop("ended while busy") {}
};
class EndsTheBusyRun : public pc::InputSource {
 public:
  void idle(pc::Machine&) override { ++polls; }
  void busy(pc::Machine&) override {
    if (++looks == 3) throw EndedWhileBusy();
  }
  int polls = 0;
  int looks = 0;
};

struct BusyCode {
  const char* name;
  std::vector<uint8_t> code;  // a .COM that never ends and never polls
  const char* output;
};

class ABusyProgram : public testing::TestWithParam<BusyCode> {};

// A program that only computes, or only writes output, never asks for a
// key; the input source is asked all the same, and its stop ends the run.
TEST_P(ABusyProgram, IsEndedByItsInputSource) {
  RealMachine rm;
  EndsTheBusyRun source;
  rm.machine().setInputSource(&source);
  auto program = pc::MakeRealProgram(rm.machine(), "C:\\BUSY.COM", GetParam().code);
  ASSERT_TRUE(program);
  EXPECT_THROW(rm.machine().dos().run(program, "C:\\BUSY.COM", ""), EndedWhileBusy);
  EXPECT_EQ(source.polls, 0);
  EXPECT_EQ(rm.output().substr(0, 3), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ABusyProgram,
    testing::Values(BusyCode{"Computing", {0xEB, 0xFE}, ""},  // JMP $
                    // MOV AH,02h; MOV DL,'*'; INT 21h; JMP back
                    BusyCode{"WritingOutput", {0xB4, 0x02, 0xB2, 0x2A, 0xCD, 0x21, 0xEB, 0xF8}, "***"}),
    [](const testing::TestParamInfo<BusyCode>& info) { return std::string(info.param.name); });

TEST(RealProgram, DateAndTimeAsSetThroughDos) {
  RealMachine rm;
  rm.run("CLOCK.COM");
  EXPECT_EQ(rm.output(), "1999-12-31 5 23:55:09");
}

TEST(RealProgram, ResidentProgramStaysAnswersAndIsRemovedByItsOwnUninstall) {
  RealMachine rm;
  pc::FarPtr multiplex = rm.machine().vector(0x2F);
  EXPECT_EQ(rm.run("RESIDENT.COM"), 0);
  EXPECT_TRUE(rm.machine().dos().lastRunStayedResident());
  EXPECT_NE(rm.machine().vector(0x2F), multiplex);
  EXPECT_EQ(rm.run("RESIDENT.COM"), 1);
  pc::Regs r;
  r.ax = 0xED00;
  rm.machine().interrupt(0x2F, r);  // native code calling the x86 handler
  EXPECT_EQ(r.ax, 0xEDED);
  EXPECT_EQ(rm.run("RESIDENT.COM", " /U"), 0);
  EXPECT_EQ(rm.run("RESIDENT.COM", " /U"), 2);
  EXPECT_EQ(rm.output(), "Resident\r\nAlready resident\r\nRemoved\r\nNot resident\r\n");
  EXPECT_EQ(rm.machine().vector(0x2F), multiplex);
}

}  // namespace

namespace {

TEST(RealProgram, ExeExecsAComAndReadsItsReturnCode) {
  RealMachine rm;
  std::vector<uint8_t> hello = cputest::ProgramBytes("HELLO.COM");
  std::ofstream(rm.folder() / "hello.com", std::ios::binary).write(reinterpret_cast<const char*>(hello.data()),
                                                                   static_cast<std::streamsize>(hello.size()));
  EXPECT_EQ(rm.run("EXEC.EXE"), 0x17);
  EXPECT_EQ(rm.output(), "Hello from a real program\r\nWritten to handle 1\r\n child");
  EXPECT_EQ(rm.machine().dos().openFiles(), 0);
}

}  // namespace

namespace {

TEST(RealProgram, InvalidInstructionStopsTheMachineWithItsAddress) {
  RealMachine rm;
  try {
    rm.run("INVALID.COM");
    FAIL() << "no fault";
  } catch (const pc::MachineFault& fault) {
    EXPECT_NE(std::string(fault.what()).find("invalid instruction at "), std::string::npos) << fault.what();
  }
  EXPECT_EQ(rm.output(), "!");
}

// Every vector that holds an address is called through INT n and returns:
// none leads into the vector table or to an address where nothing is.
TEST(RealProgram, EveryVectorCalledReturns) {
  RealMachine rm;
  EXPECT_EQ(rm.run("VECTORS.COM"), 0);
  EXPECT_EQ(rm.output(),
            "01 02 03 04 05 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C "
            "21 24 25 26 28 29 !2A 2B 2C 2D 2E 2F 33 70 71 72 73 74 75 76 77 \r\ndone\r\n");
}

// The end of the input crosses the processor's hooks from inside a BIOS call
// of x86 code, and names the program that waits.
TEST(RealProgram, ScriptUsedUpWhileARealProgramWaitsNamesIt) {
  RealMachine rm;
  try {
    rm.run("WAITKEY.COM");
    FAIL() << "no end of input";
  } catch (const pc::ScriptExhausted& end) {
    EXPECT_EQ(end.waitingProgram, "WAITKEY");
  }
}

}  // namespace

namespace {

// The timer chip counts the processor's virtual clock: a program sees
// counter 0 move and a one-shot delay on counter 2 end.
TEST(RealProgram, TimesWithTheTimerChip) {
  RealMachine rm;
  EXPECT_EQ(rm.run("PITTIME.COM"), 0);
}

}  // namespace

namespace {

// Keeping real time, the processor has no virtual clock: ticks come only as
// the clock makes them due, however much code runs.
TEST(RealProgram, RealTimeReplacesTheVirtualClock) {
  RealMachine frozen;
  frozen.machine().clock().keepRealTime([] { return uint64_t{0}; });
  EXPECT_EQ(frozen.run("MASKED.COM"), 2);  // no tick came after STI
  EXPECT_EQ(frozen.machine().ticksDelivered(), 0u);

  RealMachine running;
  uint64_t clocks = 0;
  running.machine().clock().keepRealTime([&clocks] { return clocks += 4096; });  // time passes as it is asked
  EXPECT_EQ(running.run("MASKED.COM"), 0);
  EXPECT_GT(running.machine().ticksDelivered(), 1u);
}

}  // namespace

namespace {

// Bytes DOS reads over code that has run already are what runs next. The
// program calls a routine that returns 1 in AL, reads CODE.BIN over it and
// calls it again, ending with the AL it returns:
//   call patch / open CODE.BIN / read 3 bytes to patch / close /
//   call patch / mov ah,4Ch / int 21h / patch: mov al,1 / ret
TEST(RealProgram, CodeReadFromAFileOverCodeThatRanIsRunAsRead) {
  const std::vector<uint8_t> program = {
      0xE8, 0x1F, 0x00, 0xBA, 0x25, 0x01, 0xB8, 0x00, 0x3D, 0xCD, 0x21, 0x89, 0xC3, 0xB4, 0x3F, 0xB9,
      0x03, 0x00, 0xBA, 0x22, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21, 0xE8, 0x04, 0x00, 0xB4, 0x4C,
      0xCD, 0x21, 0xB0, 0x01, 0xC3, 'C',  'O',  'D',  'E',  '.',  'B',  'I',  'N',  0x00};
  const char patch[] = {'\xB0', 42, '\xC3'};  // mov al,42 / ret
  RealMachine rm;
  std::ofstream(rm.folder() / "CODE.BIN", std::ios::binary).write(patch, sizeof patch);
  auto com = pc::MakeRealProgram(rm.machine(), "C:\\PATCH.COM", program);
  ASSERT_TRUE(com);
  EXPECT_EQ(rm.machine().dos().run(com, "C:\\PATCH.COM", ""), 42);
}

// Whether the x86 library is mapped into this process.
bool X86LibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libunicorn") != std::string::npos;
}

// A machine with a processor that runs no real program costs no memory of
// the x86 library. (Where an earlier test of this process ran x86 code, the
// library is loaded already and only the second half shows.)
TEST(RealProgram, TheX86LibraryIsLoadedWithTheFirstRealProgram) {
  bool loadedBefore = X86LibraryLoaded();
  RealMachine rm;
  if (!loadedBefore) {
    EXPECT_FALSE(X86LibraryLoaded());
  }
  EXPECT_EQ(rm.run("HELLO.COM"), 7);
  EXPECT_TRUE(X86LibraryLoaded());
}

}  // namespace
