// Running programs: the PSP, the environment, the command tail, the end of
// a program by each way out, staying resident, and nested runs.
#include <gtest/gtest.h>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using dostest::program;
using pc::FarPtr;
using pc::Machine;
using pc::ProcessInfo;
using pc::Regs;

// Runs small programs written as lambdas through the DOS of a test machine and checks what they
// see and what they leave behind. A body gets the machine and its ProcessInfo, issues INT 21h
// calls through dosCall, and copies its findings into variables of the test, since its memory
// blocks are given back when it ends. After the run the tests look at the exit code, the InDOS
// flag, the current PSP and the chain of memory blocks. One free block left in the chain means
// that nothing leaked.
Regs dosCall(Machine& m, uint8_t function, Regs r = {}) {
  r.setAh(function);
  m.interrupt(0x21, r);
  return r;
}

// Takes a fixed count instead of stopping at a zero, because the tails, environments and FCBs
// compared here contain zero bytes. The offset wraps within the segment.
std::string bytes(const pc::Memory& mem, uint16_t seg, uint16_t off, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s.push_back(static_cast<char>(mem.read8(seg, static_cast<uint16_t>(off + i))));
  return s;
}

TEST(Program, PspDescribesTheProgram) {
  DosMachine d;
  // Taken before the run, because the PSP must hold the vectors as they were when the program
  // started.
  FarPtr int22 = d.m().vector(0x22), int23 = d.m().vector(0x23), int24 = d.m().vector(0x24);
  ProcessInfo seen;
  Regs psp51, psp62, dta;
  pc::CpuStack stack;
  std::string name;
  std::vector<dostest::Block> blocks;
  d.dos().run(program("TXEXE", [&](Machine& m, const ProcessInfo& p) {
                seen = p;
                // The chain has to be copied while the program runs; its end frees both blocks.
                blocks = d.chain();
                psp51 = dosCall(m, 0x51);
                psp62 = dosCall(m, 0x62);
                dta = dosCall(m, 0x2F);
                stack = m.stack();
                name = m.dos().currentProgramName();
                return 0;
              }, 0x20, 0x80),
              "C:\\TXEXE.EXE", " /B");
  // The PSP is read after the program has ended, which works because freeing its block leaves the
  // contents in place.
  const pc::Memory& mem = d.m().memory();
  uint16_t psp = seen.psp;
  EXPECT_EQ(psp51.bx, psp);
  EXPECT_EQ(psp62.bx, psp);
  // The PSP takes 0x10 paragraphs (256 bytes) and the code 0x20, so the data starts at psp + 0x30.
  EXPECT_EQ(seen.codeSeg, psp + 0x10);
  EXPECT_EQ(seen.dataSeg, psp + 0x30);
  // CD 20 is the instruction INT 20h, so a jump to offset 0 of the PSP ends the program.
  EXPECT_EQ(mem.read8(psp, 0), 0xCD);
  EXPECT_EQ(mem.read8(psp, 1), 0x20);
  // The segment just behind the program's block: psp + 0xB0 with these sizes.
  EXPECT_EQ(mem.read16(psp, 2), psp + 0x10 + 0x20 + 0x80);
  EXPECT_EQ(mem.readFar(psp, 0x0A), int22);
  EXPECT_EQ(mem.readFar(psp, 0x0E), int23);
  EXPECT_EQ(mem.readFar(psp, 0x12), int24);
  EXPECT_EQ(mem.read16(psp, 0x16), psp);  // the first program is its own parent
  EXPECT_EQ(mem.read16(psp, 0x2C), seen.envSeg);
  // The handle table has 20 entries, and the far pointer after it leads to offset 18h of the PSP
  // itself. FarPtr lists the offset first, then the segment.
  EXPECT_EQ(mem.read16(psp, 0x32), 20);
  EXPECT_EQ(mem.readFar(psp, 0x34), (FarPtr{0x18, psp}));
  // The length byte counts the three characters of " /B" but not the carriage return behind them.
  EXPECT_EQ(bytes(mem, psp, 0x80, 5), std::string("\x03 /B\r", 5));
  EXPECT_EQ(seen.tail, " /B");
  // The default disk transfer area is the same 128 bytes as the command tail, so a program must
  // read its tail before a disk call overwrites it.
  EXPECT_EQ((FarPtr{dta.bx, dta.es}), (FarPtr{0x80, psp}));
  EXPECT_EQ(stack.ss, seen.dataSeg);
  // The stack starts at the top of the data: 0x80 paragraphs of 16 bytes are 0x800.
  EXPECT_EQ(stack.sp, 0x800);
  EXPECT_EQ(name, "TXEXE");
  // Both blocks belong to the PSP and carry the program's name.
  ASSERT_GE(blocks.size(), 3u);
  // A memory control block takes the one paragraph in front of the block it describes.
  EXPECT_EQ(blocks[0].mcb + 1, seen.envSeg);
  EXPECT_EQ(blocks[1].mcb + 1, psp);
  EXPECT_EQ(blocks[1].size, 0x10 + 0x20 + 0x80);
  for (int i : {0, 1}) {
    EXPECT_EQ(blocks[i].owner, psp);
    EXPECT_EQ(blocks[i].name, "TXEXE");
  }
}

TEST(Program, CommandTailIsPassedAsTyped) {
  // An empty tail, one with odd spacing and mixed case, and one longer than the PSP can hold.
  for (std::string tail : {std::string(), std::string(" /U /b  x"), std::string(200, 'a')}) {
    DosMachine d;
    std::string atPsp, inInfo;
    d.dos().run(program("T", [&](Machine& m, const ProcessInfo& p) {
                  uint8_t length = m.memory().read8(p.psp, 0x80);
                  // One byte more than the length, to take in the carriage return.
                  atPsp = bytes(m.memory(), p.psp, 0x81, length + 1u);
                  inInfo = p.tail;
                  return 0;
                }),
                "C:\\T.EXE", tail);
    // The area from 80h to FFh has 128 bytes. The length byte and the carriage return take two,
    // which leaves 126, so the 200 letters are cut.
    std::string expected = tail.substr(0, 126);
    EXPECT_EQ(atPsp, expected + "\r");
    EXPECT_EQ(inInfo, expected);
  }
}

TEST(Program, PspFcbsHoldTheFirstTwoArguments) {
  struct Case {
    const char* tail;
    const char* first;  // drive digit then 11 name characters, at 5Ch
    const char* second; // at 6Ch
  };
  for (Case c : {Case{"", "0           ", "0           "},
                 Case{" one.txt c:t*.d", "0ONE     TXT", "3T???????D  "},
                 Case{" , a.b", "0A       B  ", "0           "},
                 Case{" /w", "0           ", "0           "}}) {
    DosMachine d;
    std::string first, second;
    d.dos().run(program("T", [&](Machine& m, const ProcessInfo& p) {
                  // The drive is a binary byte, turned into a digit so that the whole FCB start
                  // compares as text.
                  for (auto [at, fcb] : {std::pair{0x5C, &first}, std::pair{0x6C, &second}}) {
                    *fcb = std::string(1, static_cast<char>('0' + m.memory().read8(p.psp, static_cast<uint16_t>(at))));
                    *fcb += bytes(m.memory(), p.psp, static_cast<uint16_t>(at + 1), 11);
                  }
                  return 0;
                }),
                "C:\\T.EXE", c.tail);
    EXPECT_EQ(first, c.first) << c.tail;
    EXPECT_EQ(second, c.second) << c.tail;
  }
}

TEST(Program, EnvironmentEndsWithTheProgramPathFromDos3On) {
  struct Case {
    uint8_t major;
    bool path;
    const char* mcbName;  // filled from DOS 4 on, cut to 8 characters
  };
  // The length is given because the string holds zeros: 23 bytes for COMSPEC, 9 for PATH and the
  // empty string that ends the list make 33.
  const std::string master("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0", 33);
  for (Case c : {Case{5, true, "LONGNAME"}, Case{3, true, ""}, Case{2, false, ""}}) {
    pc::MachineConfig config;
    config.dosMajor = c.major;
    DosMachine d(config);
    std::string env, name;
    d.dos().run(program("LONGNAMES", [&](Machine& m, const ProcessInfo& p) {
                  uint16_t envSeg = m.memory().read16(p.psp, 0x2C);
                  // The block's size in paragraphs is at offset 3 of its control block, one
                  // paragraph below the environment.
                  uint16_t size = m.memory().read16(static_cast<uint16_t>(envSeg - 1), 3);
                  env = bytes(m.memory(), envSeg, 0, size * 16u);
                  // Block 0 is the environment and block 1 the program itself.
                  name = d.chain()[1].name;
                  return 0;
                }),
                "C:\\TOOLS\\TXTSR.EXE", "");
    EXPECT_EQ(env.substr(0, master.size()), master) << int(c.major);
    // From DOS 3 on a word with the value 1 and the path follow: 2 + 18 + the closing zero are 21
    // bytes. DOS 2 leaves zeros there. The expected literal is split before "C:" because C would
    // otherwise be read as another hex digit.
    std::string behind = env.substr(master.size());
    if (c.path)
      EXPECT_EQ(behind.substr(0, 21), std::string("\x01\x00" "C:\\TOOLS\\TXTSR.EXE\0", 21));
    else
      EXPECT_EQ(behind, std::string(behind.size(), '\0'));
    EXPECT_EQ(name, c.mcbName) << int(c.major);
  }
}

TEST(Program, AChildGetsACopyOfItsParentsEnvironment) {
  DosMachine d;
  std::string inChild;
  d.dos().run(program("PARENT", [&](Machine& m, const ProcessInfo& p) {
                // Overwriting the environment in memory tells a copy of the parent's block apart
                // from a fresh copy of the master environment.
                m.memory().write(p.envSeg, 0, {reinterpret_cast<const uint8_t*>("TX=1\0\0"), 6});
                m.dos().run(program("CHILD", [&](Machine& mm, const ProcessInfo& c) {
                              // The 22 bytes are 6 for the variable and the end of the list, 2 for
                              // the count, 12 for the path, its closing zero and one more zero.
                              inChild = bytes(mm.memory(), c.envSeg, 0, 22);
                              return 0;
                            }),
                            "C:\\CHILD.EXE", "");
                return 0;
              }),
              "C:\\PARENT.EXE", "");
  EXPECT_EQ(inChild, std::string("TX=1\0\0\x01\0C:\\CHILD.EXE\0", 22));
}

TEST(Program, ExitCodeByEveryWayOut) {
  struct Case {
    const char* how;
    std::function<int(Machine&)> end;
    int code;
  };
  // The ways through DOS must not come back to the body, so each returns 99 behind its call, a
  // code that no case expects. A returned 0x1FF keeps its low byte, 0xFF. Function 00h and INT 20h
  // carry no exit code, so the 3 in AL is ignored for the former.
  std::vector<Case> cases = {
      {"return", [](Machine&) { return 7; }, 7},
      {"return beyond a byte", [](Machine&) { return 0x1FF; }, 0xFF},
      {"4Ch", [](Machine& m) { Regs r; r.setAl(3); dosCall(m, 0x4C, r); return 99; }, 3},
      {"00h", [](Machine& m) { Regs r; r.setAl(3); dosCall(m, 0x00, r); return 99; }, 0},
      {"INT 20h", [](Machine& m) { Regs r; m.interrupt(0x20, r); return 99; }, 0},
  };
  for (const Case& c : cases) {
    DosMachine d;
    int code = d.dos().run(program("T", [&](Machine& m, const ProcessInfo&) { return c.end(m); }), "C:\\T.EXE", "");
    EXPECT_EQ(code, c.code) << c.how;
    EXPECT_FALSE(d.dos().lastRunStayedResident()) << c.how;
    EXPECT_EQ(d.inDos(), 0) << c.how;
  }
}

TEST(Program, ExitFreesItsBlocksAndGivesThePreviousStateBack) {
  DosMachine d;
  // Recognizable values, so that a stack not restored after the run shows up.
  d.m().stack() = {0x1111, 0x2222};
  FarPtr int24 = d.m().vector(0x24);
  Regs dtaBefore = d.call(0x2F);
  uint16_t psp = 0;
  d.dos().run(program("T", [&](Machine& m, const ProcessInfo& p) {
                psp = p.psp;
                Regs a;
                a.bx = 0x400;
                // This block of 0x400 paragraphs is left allocated on purpose; the program's end
                // has to free it along with the other two.
                dosCall(m, 0x48, a);
                Regs v;
                v.setAl(0x24);
                v.ds = 0x5555;
                v.dx = 0x0010;
                // Points the critical error vector elsewhere. The end of the program must put back
                // the value saved in its PSP.
                dosCall(m, 0x25, v);
                Regs e;
                e.setAl(0x05);
                dosCall(m, 0x4C, e);
                return 0;
              }),
              "C:\\T.EXE", "");
  auto blocks = d.chain();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].owner, 0);
  // The arena runs from segment 0x0200 to 0xA000, which is 0x9E00 paragraphs, less one for the
  // control block.
  EXPECT_EQ(blocks[0].size, 0x9DFF);
  EXPECT_EQ(d.m().vector(0x24), int24);
  EXPECT_EQ(d.dos().currentPsp(), 0);
  EXPECT_EQ(d.dos().currentProgramName(), "");
  Regs dtaAfter = d.call(0x2F);
  EXPECT_EQ((FarPtr{dtaAfter.bx, dtaAfter.es}), (FarPtr{dtaBefore.bx, dtaBefore.es}));
  EXPECT_EQ(d.m().stack().ss, 0x1111);
  EXPECT_EQ(d.m().stack().sp, 0x2222);
  // Shows that the body ran, since the other checks would also hold for a program that did not
  // start.
  EXPECT_NE(psp, 0);
}

TEST(Program, TerminationInsideANestedDosCallLeavesInDosClear) {
  DosMachine d;
  // Function 0Ah calls INT 28h while it waits for a key. No key comes, so the handler gets its
  // turn and ends the program two DOS calls deep.
  d.hook(0x28, [&](Regs&) {
    Regs r;
    r.setAl(9);
    dosCall(d.m(), 0x4C, r);  // ends the program from inside its wait at 0Ah
  });
  int code = d.dos().run(program("T", [&](Machine& m, const ProcessInfo& p) {
                           // The first byte of the input buffer tells function 0Ah how many
                           // characters it can hold.
                           m.memory().write8(p.dataSeg, 0, 10);
                           Regs r;
                           r.ds = p.dataSeg;
                           dosCall(m, 0x0A, r);
                           return 0;
                         }),
                         "C:\\T.EXE", "");
  EXPECT_EQ(code, 9);
  // Function 0Ah did not return normally, so the flag must be cleared by the termination itself.
  EXPECT_EQ(d.inDos(), 0);
  EXPECT_TRUE(d.chainIsConsistent());
  EXPECT_EQ(d.chain().size(), 1u);
}

TEST(Program, StayingResidentKeepsItsMemoryAndItsLiveCode) {
  DosMachine d;
  ProcessInfo seen;
  uint16_t extra = 0;
  int handlerRuns = 0;
  int code = d.dos().run(program("TXTSR", [&](Machine& m, const ProcessInfo& p) {
                           seen = p;
                           m.place({0x0000, p.codeSeg}, "resident handler", [&](Regs& r) {
                             ++handlerRuns;
                             r.ax = 0xBEEF;
                           });
                           // Code placed in memory that the program is about to give up; it must
                           // disappear with that memory, while the handler in the code segment
                           // stays.
                           m.place({0x0000, p.dataSeg}, "in the dropped data", [](Regs&) {});
                           Regs v;
                           v.setAl(0x60);
                           v.ds = p.codeSeg;
                           v.dx = 0;
                           dosCall(m, 0x25, v);
                           Regs a;
                           a.bx = 0x40;
                           // Allocated before the program shrinks, so this block lies behind the
                           // data and keeps the freed part from joining the rest of the arena.
                           extra = dosCall(m, 0x48, a).ax;
                           Regs k;
                           k.setAl(2);
                           k.dx = 0x10 + 0x20;  // the PSP and the code, not the data
                           dosCall(m, 0x31, k);
                           return 0;
                         }, 0x20, 0x100),
                         "C:\\TXTSR.EXE", "");
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(d.dos().lastRunStayedResident());
  EXPECT_TRUE(d.chainIsConsistent());
  EXPECT_EQ(d.inDos(), 0);
  EXPECT_EQ(d.dos().currentPsp(), 0);
  auto blocks = d.chain();
  // In order: the environment, the kept program, the freed data, the extra block and the free
  // rest.
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].mcb + 1, seen.envSeg);
  EXPECT_EQ(blocks[0].owner, seen.psp);
  EXPECT_EQ(blocks[1].mcb + 1, seen.psp);
  EXPECT_EQ(blocks[1].owner, seen.psp);
  EXPECT_EQ(blocks[1].size, 0x30);
  EXPECT_EQ(blocks[2].owner, 0);  // the data given back
  // The 0x100 data paragraphs lose one to the control block that now has to describe them.
  EXPECT_EQ(blocks[2].size, 0x100 - 1);
  EXPECT_EQ(blocks[3].mcb + 1, extra);
  EXPECT_EQ(blocks[3].owner, seen.psp);
  EXPECT_EQ(blocks[4].owner, 0);

  Regs r;
  // The handler must run after its program has ended, through the vector the program left set.
  d.m().interrupt(0x60, r);
  EXPECT_EQ(r.ax, 0xBEEF);
  EXPECT_FALSE(d.m().hasCodeAt({0x0000, seen.dataSeg}));

  // Removal as a resident engine does it: walk the chain as it stands in
  // memory, freeing every block the PSP owns on the way.
  const pc::Memory& mem = d.m().memory();
  // The next control block lies size + 1 paragraphs on. The size is read after the body has freed
  // the block, so the walk follows the chain as the call left it.
  for (uint16_t mcb = d.dos().firstMcb();; mcb = static_cast<uint16_t>(mcb + mem.read16(mcb, 3) + 1)) {
    if (mem.read16(mcb, 1) == seen.psp) {
      Regs f;
      // Function 49h wants the segment of the block, not that of its control block.
      f.es = static_cast<uint16_t>(mcb + 1);
      EXPECT_FALSE(d.call(0x49, f).carry);
    }
    if (mem.read8(mcb, 0) == 'Z') break;
  }
  EXPECT_EQ(d.chain().size(), 1u);
  Regs after;
  // Vector 60h still points at the old place, but the code there went away with the freed memory.
  EXPECT_THROW(d.m().interrupt(0x60, after), pc::MachineFault);
  EXPECT_EQ(handlerRuns, 1);
}

TEST(Program, StayingResidentKeepsAtLeastSixParagraphs) {
  DosMachine d;
  d.dos().run(program("T", [&](Machine& m, const ProcessInfo&) {
                Regs k;
                // Asks to keep one paragraph, less than the minimum of six, so the request is
                // raised.
                k.dx = 1;
                dosCall(m, 0x31, k);
                return 0;
              }),
              "C:\\T.EXE", "");
  EXPECT_EQ(d.chain()[1].size, 6);
  EXPECT_TRUE(d.chainIsConsistent());
}

TEST(Program, NestedRunsReturnToTheirParent) {
  DosMachine d;
  uint16_t promptPsp = 0, childParent = 0, pspAfterChild = 0;
  std::string nameInChild, nameAfterChild;
  Regs dtaInPrompt, dtaAfterChild;
  int childCode = -1;
  pc::CpuStack stackInPrompt, stackAfterChild;
  d.dos().run(program("PROMPT", [&](Machine& m, const ProcessInfo& p) {
                promptPsp = p.psp;
                dtaInPrompt = dosCall(m, 0x2F);
                stackInPrompt = m.stack();
                // The child runs inside the parent's body, so the parent's PSP, name, disk
                // transfer address and stack must all be current again when this call returns.
                childCode = m.dos().run(program("CHILD", [&](Machine& mm, const ProcessInfo& c) {
                                          childParent = mm.memory().read16(c.psp, 0x16);
                                          nameInChild = mm.dos().currentProgramName();
                                          Regs e;
                                          e.setAl(4);
                                          dosCall(mm, 0x4C, e);
                                          return 0;
                                        }),
                                        "C:\\CHILD.EXE", "");
                pspAfterChild = dosCall(m, 0x62).bx;
                nameAfterChild = m.dos().currentProgramName();
                dtaAfterChild = dosCall(m, 0x2F);
                stackAfterChild = m.stack();
                return 0;
              }),
              "C:\\PROMPT.EXE", "");
  EXPECT_EQ(childCode, 4);
  EXPECT_EQ(childParent, promptPsp);
  EXPECT_EQ(nameInChild, "CHILD");
  EXPECT_EQ(pspAfterChild, promptPsp);
  EXPECT_EQ(nameAfterChild, "PROMPT");
  EXPECT_EQ(dtaAfterChild.es, dtaInPrompt.es);
  EXPECT_EQ(dtaAfterChild.bx, dtaInPrompt.bx);
  EXPECT_EQ(stackAfterChild.ss, stackInPrompt.ss);
  EXPECT_EQ(stackAfterChild.sp, stackInPrompt.sp);
  EXPECT_EQ(d.chain().size(), 1u);
}

TEST(Program, ResidentChildOfAPromptStaysWhenThePromptEnds) {
  DosMachine d;
  bool childStayed = false;
  d.dos().run(program("PROMPT", [&](Machine& m, const ProcessInfo&) {
                m.dos().run(program("TSR", [](Machine& mm, const ProcessInfo&) {
                              Regs k;
                              k.dx = 0x20;
                              dosCall(mm, 0x31, k);
                              return 0;
                            }),
                            "C:\\TSR.EXE", "");
                childStayed = m.dos().lastRunStayedResident();
                return 0;
              }),
              "C:\\PROMPT.EXE", "");
  EXPECT_TRUE(childStayed);
  // The flag tells about the run that ended last. The child set it, and the prompt's normal end
  // cleared it.
  EXPECT_FALSE(d.dos().lastRunStayedResident());
  auto blocks = d.chain();
  EXPECT_TRUE(d.chainIsConsistent());
  // The prompt's blocks are free again; the resident program's remain.
  int owned = 0;
  for (const auto& b : blocks) owned += b.owner != 0;
  // The resident program's environment and its own block.
  EXPECT_EQ(owned, 2);
}

TEST(Program, ProgramTooLargeForTheArenaIsNotStarted) {
  DosMachine d;
  bool ran = false;
  // 0xA000 paragraphs of data exceed the 0x9DFF of the empty arena.
  int code = d.dos().run(program("BIG", [&](Machine&, const ProcessInfo&) {
                           ran = true;
                           return 0;
                         }, 0x10, 0xA000),
                         "C:\\BIG.EXE", "");
  // DOS error 8, not enough memory, as a negative number, so it can't be mistaken for an exit code
  // from 0 to 255.
  EXPECT_EQ(code, -8);
  EXPECT_FALSE(ran);
  // The environment block must not stay behind either when loading fails.
  EXPECT_EQ(d.chain().size(), 1u);
}

TEST(Program, MachineStopsPassThroughRun) {
  DosMachine d;
  EXPECT_THROW(d.dos().run(program("T", [](Machine& m, const ProcessInfo&) {
                             Regs r;
                             // No code was placed at this address, so the jump stops the machine.
                             // The exception has to reach the caller of run, with the InDOS flag
                             // cleared on its way out.
                             m.jump({0x1234, 0x9000}, r);
                             return 0;
                           }),
                           "C:\\T.EXE", ""),
               pc::MachineFault);
  EXPECT_EQ(d.inDos(), 0);
}

}  // namespace
