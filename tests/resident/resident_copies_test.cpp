// Finding, installing and removing copies of a resident program: the marked
// ResidentId, the memory kept and given back, the vectors restored.
#include "tests/resident/resident_fixture.hpp"

namespace resident_test {
namespace {

// The largest block DOS could allocate now (function 48h with BX FFFFh).
uint16_t LargestFreeBlock(pc::Machine& m) {
  // A block of FFFFh paragraphs cannot be had, so DOS fails the call, sets the carry and puts the
  // largest free size in BX. Asking this way allocates nothing.
  uint16_t largest = 0;
  pc::Regs r;
  r.setAh(0x48);
  r.bx = 0xFFFF;
  m.interrupt(0x21, r);
  if (r.carry) largest = r.bx;
  return largest;
}

struct McbWalk {
  bool wellFormed = true;
  std::vector<uint16_t> owners;
};

// Function 52h gives ES:BX, and the word just below that address is the segment of the first
// memory block. Each block header starts with 'M', or 'Z' for the last, then has the owner at
// offset 1 and the size in paragraphs, without the header, at offset 3.
McbWalk WalkChain(pc::Machine& m) {
  McbWalk walk;
  pc::Regs r;
  r.setAh(0x52);
  m.interrupt(0x21, r);
  uint16_t block = m.memory().read16(r.es, static_cast<uint16_t>(r.bx - 2));
  // The limit ends the walk if a damaged chain runs in a circle; such a chain counts as not well
  // formed.
  for (int guard = 0; guard < 4096; ++guard) {
    uint8_t kind = m.memory().read8(block, 0);
    if (kind != 'M' && kind != 'Z') {
      walk.wellFormed = false;
      return walk;
    }
    walk.owners.push_back(m.memory().read16(block, 1));
    if (kind == 'Z') return walk;
    // The header takes one paragraph itself: from a header at 1000h with size 20h the next one is
    // at 1021h.
    block = static_cast<uint16_t>(block + m.memory().read16(block, 3) + 1);
  }
  walk.wellFormed = false;
  return walk;
}

using ResidentCopies = ResidentTest;

TEST_F(ResidentCopies, NoCopyIsFoundBeforeInstallationThoughTheOwnTextIsInMemory) {
  // With /U, main returns before RemoveResidentCopy when no copy is found, so removal keeps its
  // start value.
  auto copy = RunTsr("/U");
  EXPECT_EQ(copy->foundCopy, 0);
  EXPECT_EQ(copy->removal, 1);  // nothing to remove: not attempted
  EXPECT_FALSE(machine->dos().lastRunStayedResident());
}

TEST_F(ResidentCopies, InstalledCopyKeepsItsBlockMarksItsIdAndIsFoundByTheNextRun) {
  uint16_t freeBefore = LargestFreeBlock(*machine);
  auto tsr = Install();
  EXPECT_EQ(tsr->armErrors, std::vector<uint16_t>{0});
  pc::Memory& mem = machine->memory();
  // PSP, code and data with the stack, and nothing more.
  EXPECT_EQ(mem.read16(static_cast<uint16_t>(tsr->process.psp - 1), 3), 0x10 + 0x10 + 0x100);
  EXPECT_NE(InstanceWord(*tsr, layout::kResidentFlag), 0);
  uint16_t firstWord = mem.read16(tsr->process.dataSeg, layout::kResidentIdText);
  // The mark is the first two characters with their bits inverted, the first character in the low
  // byte. An installed copy thus differs from the plain text that a newly loaded program carries.
  EXPECT_EQ(firstWord, static_cast<uint16_t>(~(kId[0] | kId[1] << 8)));
  EXPECT_LT(LargestFreeBlock(*machine), freeBefore);

  auto second = RunTsr();
  EXPECT_EQ(second->foundCopy, tsr->process.dataSeg);
  EXPECT_TRUE(second->armErrors.empty());
  EXPECT_FALSE(machine->dos().lastRunStayedResident());
}

TEST_F(ResidentCopies, RemovalRestoresEveryVectorFreesTheMemoryAndUnmarksTheId) {
  std::vector<pc::FarPtr> vectorsBefore = VectorTable();
  uint16_t freeBefore = LargestFreeBlock(*machine);
  auto tsr = Install();
  EXPECT_EQ(machine->vector(0x09), HandlerOf(*tsr, 0x09));

  auto remover = RunTsr("/U");
  EXPECT_EQ(remover->foundCopy, tsr->process.dataSeg);
  EXPECT_EQ(remover->removal, -1);
  EXPECT_EQ(VectorTable(), vectorsBefore);
  EXPECT_EQ(LargestFreeBlock(*machine), freeBefore);
  EXPECT_FALSE(machine->hasCodeAt(HandlerOf(*tsr, 0x08)));
  McbWalk walk = WalkChain(*machine);
  EXPECT_TRUE(walk.wellFormed);
  for (uint16_t owner : walk.owners) EXPECT_NE(owner, tsr->process.psp);
  // Read before the next run, which could be loaded over the freed memory.
  EXPECT_EQ(machine->memory().read8(tsr->process.dataSeg, layout::kResidentIdText), kId[0]);

  EXPECT_EQ(RunTsr("/U")->foundCopy, 0);
  Install();  // and it can be installed again
  EXPECT_EQ(RunTsr("/U")->removal, -1);
}

TEST_F(ResidentCopies, RemovalStopsAtAVectorHookedOnTopAndLeavesTheRestoredOnesAlone) {
  std::vector<pc::FarPtr> before = VectorTable();
  auto tsr = Install();
  HookOnTop(0x21, 0x0100);
  pc::FarPtr laterDos = machine->vector(0x21);

  // Removal stops at 21h, where it no longer finds its own handler. The vectors 08h to 17h are
  // restored by then; 25h, 26h and 28h come after it in the order and stay hooked.
  EXPECT_EQ(Remove(), 0);
  for (uint8_t v : {0x08, 0x09, 0x10, 0x13, 0x14, 0x16, 0x17})
    EXPECT_EQ(machine->vector(v), before[v]) << "vector " << int{v};
  EXPECT_EQ(machine->vector(0x21), laterDos);
  for (uint8_t v : {0x25, 0x26, 0x28}) EXPECT_EQ(machine->vector(v), HandlerOf(*tsr, v)) << "vector " << int{v};
  // A restored vector's slot reads "not hooked", which lets a second attempt pass over it.
  EXPECT_EQ(machine->memory().read16(tsr->process.codeSeg, layout::OldVectorSlot(0x09)), layout::kNotHooked);

  // A later program hooks the keyboard now; the second attempt must not
  // take that vector back, having restored it already.
  HookOnTop(0x09, 0x0110);
  pc::FarPtr laterKeyboard = machine->vector(0x09);
  auto second = RunTsr("/U");
  EXPECT_EQ(second->foundCopy, tsr->process.dataSeg);
  EXPECT_EQ(second->removal, 0);
  EXPECT_EQ(machine->vector(0x09), laterKeyboard);
  EXPECT_EQ(machine->vector(0x21), laterDos);
  EXPECT_TRUE(WalkChain(*machine).wellFormed);
}

TEST_F(ResidentCopies, BlockDosRefusesToFreeFailsTheRemovalAndKeepsTheMark) {
  auto tsr = Install();
  pc::Memory& mem = machine->memory();
  uint16_t envMcb = static_cast<uint16_t>(tsr->process.envSeg - 1);
  uint8_t kind = mem.read8(envMcb, 0);
  auto failed = RunTsr("/U", [&](TestTsr& remover) {
    // Done from inside main, once the remover is loaded, because loading a program needs a sound
    // chain of blocks.
    remover.beforeRemoval = [&] { mem.write8(envMcb, 0, 'X'); };  // no longer a memory block for DOS
  });
  EXPECT_EQ(failed->removal, 0);
  // The mark stays, so the next /U run can find the copy again and finish the work.
  EXPECT_EQ(mem.read16(tsr->process.dataSeg, layout::kResidentIdText), static_cast<uint16_t>(~(kId[0] | kId[1] << 8)));
  mem.write8(envMcb, 0, kind);
  EXPECT_EQ(RunTsr("/U")->removal, -1);  // the vectors are done; the memory goes now
  EXPECT_TRUE(WalkChain(*machine).wellFormed);
  EXPECT_EQ(RunTsr("/U")->foundCopy, 0);
}

TEST_F(ResidentCopies, ArmingTwiceAnswers112AndKeepsTheFirstHooks) {
  pc::FarPtr dos = machine->vector(0x21);
  auto tsr = RunTsr("/2");
  EXPECT_EQ(tsr->armErrors, (std::vector<uint16_t>{0, 112}));
  // The slot must still hold DOS's address. Hooking twice would store the engine's own handler
  // there, and calls passed on would come back to it without end.
  EXPECT_EQ(machine->memory().readFar(tsr->process.codeSeg, layout::OldVectorSlot(0x21)), dos);
  EXPECT_EQ(machine->vector(0x21), HandlerOf(*tsr, 0x21));
}

TEST_F(ResidentCopies, ArmingWhileACopyIsResidentAnswers111AndHooksNothing) {
  Install();
  std::vector<pc::FarPtr> before = VectorTable();
  // With /A, main arms without looking for a copy first, so the refusal comes from ArmPopUp
  // itself.
  auto second = RunTsr("/A");
  EXPECT_EQ(second->armErrors, std::vector<uint16_t>{111});
  EXPECT_EQ(VectorTable(), before);
  EXPECT_EQ(machine->memory().read16(second->process.codeSeg, layout::OldVectorSlot(0x21)), layout::kNotHooked);
}

}  // namespace
}  // namespace resident_test
