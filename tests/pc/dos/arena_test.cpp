// The memory arena through functions 48h, 49h and 4Ah: the MCB chain in
// memory stays whole, errors come back as DOS gives them.
#include <gtest/gtest.h>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using pc::Regs;

// Paragraphs in the one free block of a fresh arena: its MCB lies at 0200h, so 0201h + 9DFFh ends
// at A000h.
constexpr uint16_t kWholeArena = 0x9DFF;

struct Result {
  bool carry;
  uint16_t ax, bx;
};

Result allocate(DosMachine& d, uint16_t paragraphs) {
  Regs in;
  in.bx = paragraphs;
  Regs r = d.call(0x48, in);
  return {r.carry, r.ax, r.bx};
}

Result release(DosMachine& d, uint16_t segment) {
  Regs in;
  in.es = segment;
  Regs r = d.call(0x49, in);
  return {r.carry, r.ax, r.bx};
}

Result resize(DosMachine& d, uint16_t segment, uint16_t paragraphs) {
  Regs in;
  in.es = segment;
  in.bx = paragraphs;
  Regs r = d.call(0x4A, in);
  return {r.carry, r.ax, r.bx};
}

TEST(Arena, AllocationIsFirstFitAndSplitsTheBlock) {
  DosMachine d;
  Result a = allocate(d, 0x100);
  Result b = allocate(d, 0x200);
  ASSERT_FALSE(a.carry);
  ASSERT_FALSE(b.carry);
  // Each block costs one paragraph more for its MCB: A starts at 0201h, its 100h paragraphs end at
  // 0301h, where B's MCB lies, so B starts at 0302h.
  EXPECT_EQ(a.ax, 0x0201);
  EXPECT_EQ(b.ax, 0x0302);
  ASSERT_FALSE(release(d, a.ax).carry);
  Result c = allocate(d, 0x80);
  EXPECT_EQ(c.ax, 0x0201);  // into the hole that A left
  auto blocks = d.chain();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].size, 0x80);
  EXPECT_EQ(blocks[0].owner, 8);  // no program runs: DOS owns it
  EXPECT_EQ(blocks[1].owner, 0);
  // The hole had 100h paragraphs; 80h went to C and one to the MCB of the rest, which leaves 7Fh.
  EXPECT_EQ(blocks[1].size, 0x7F);
  EXPECT_EQ(blocks[2].size, 0x200);
  EXPECT_TRUE(d.chainIsConsistent());
}

TEST(Arena, ChainStaysConsistentThroughAllocateResizeAndFree) {
  DosMachine d;
  uint16_t a = allocate(d, 0x100).ax, b = allocate(d, 0x40).ax, c = allocate(d, 0x300).ax;
  EXPECT_TRUE(d.chainIsConsistent());
  EXPECT_FALSE(resize(d, a, 0x20).carry);  // shrink: a free block appears behind A
  EXPECT_TRUE(d.chainIsConsistent());
  EXPECT_FALSE(release(d, b).carry);  // merges with the free block behind A
  EXPECT_TRUE(d.chainIsConsistent());
  auto blocks = d.chain();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[1].owner, 0);
  // Shrinking A left DFh free paragraphs behind a new MCB. Merging adds B's 40h and also B's MCB,
  // now plain memory: DFh + 40h + 1 = 120h.
  EXPECT_EQ(blocks[1].size, 0x100 - 0x20 - 1 + 0x40 + 1);
  // A takes the free block's MCB as well: 20h + 1 + 120h = 141h. No rest remains to split off, so
  // the chain loses a block.
  EXPECT_FALSE(resize(d, a, 0x100 + 0x40 + 1).carry);  // grows over all of it exactly
  EXPECT_EQ(d.chain().size(), 3u);
  EXPECT_FALSE(resize(d, c, 0x1000).carry);  // the last block grows into the free rest
  EXPECT_TRUE(d.chainIsConsistent());
  // C merges with the free rest, then A with that, which brings back the single block of the
  // start.
  EXPECT_FALSE(release(d, c).carry);
  EXPECT_FALSE(release(d, a).carry);
  blocks = d.chain();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].size, kWholeArena);
  EXPECT_EQ(blocks[0].signature, 'Z');
}

TEST(Arena, TooLargeGivesError8AndTheLargestBlock) {
  DosMachine d;
  // 9E00h is just one paragraph more than the arena has, FFFFh the usual way to ask for the
  // largest size.
  for (uint16_t asked : {uint16_t{0xFFFF}, uint16_t{0x9E00}}) {
    Result r = allocate(d, asked);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 8);
    EXPECT_EQ(r.bx, kWholeArena);
  }
  allocate(d, 0x1000);
  Result r = allocate(d, 0xFFFF);
  EXPECT_EQ(r.ax, 8);
  // The allocated 1000h paragraphs and one more MCB are gone: 9DFFh - 1001h = 8DFEh.
  EXPECT_EQ(r.bx, kWholeArena - 0x1001);
  EXPECT_FALSE(allocate(d, r.bx).carry);  // the largest block can be had
  // The arena is now full, so the largest free block is 0 paragraphs.
  EXPECT_EQ(allocate(d, 1).bx, 0);
  EXPECT_TRUE(d.chainIsConsistent());
}

TEST(Arena, SegmentsNotRightBehindAnMcbGiveError9) {
  DosMachine d;
  uint16_t a = allocate(d, 0x100).ax;
  // One paragraph to either side of a real block (A's own MCB is at a - 1), one inside the free
  // rest, and two outside the arena.
  for (uint16_t bad : {uint16_t(a + 1), uint16_t(a - 1), uint16_t(0x1234), uint16_t(0), uint16_t(0xB800)}) {
    Result f = release(d, bad);
    EXPECT_TRUE(f.carry) << bad;
    EXPECT_EQ(f.ax, 9) << bad;
    Result s = resize(d, bad, 0x10);
    EXPECT_EQ(s.ax, 9) << bad;
  }
  EXPECT_TRUE(d.chainIsConsistent());
  EXPECT_EQ(d.chain()[0].size, 0x100);
}

TEST(Arena, FreedMergedBlockIsNoLongerABlock) {
  DosMachine d;
  uint16_t a = allocate(d, 0x10).ax, b = allocate(d, 0x10).ax;
  release(d, a);
  release(d, b);  // merged into A's free block
  // B's old MCB lies inside the free block now and the chain no longer reaches it, so B's segment
  // must not be accepted a second time.
  EXPECT_EQ(release(d, b).ax, 9);
}

TEST(Arena, BrokenChainGivesError7) {
  struct Case {
    const char* what;
    uint16_t offset;
    uint16_t value;
  };
  // Neither M nor Z marks the first MCB, or its size leads to 0201h + F000h = F201h, beyond the
  // end of the arena at A000h.
  for (Case c : {Case{"signature", 0, 'X'}, Case{"size past the arena", 3, 0xF000}}) {
    DosMachine d;
    uint16_t a = allocate(d, 0x100).ax;
    allocate(d, 0x100);
    uint16_t mcb = static_cast<uint16_t>(a - 1);
    // The signature is a single byte; a word written there would also change the owner field that
    // starts at offset 1.
    if (c.offset == 0)
      d.m().memory().write8(mcb, 0, static_cast<uint8_t>(c.value));
    else
      d.m().memory().write16(mcb, c.offset, c.value);
    EXPECT_EQ(allocate(d, 0x10).ax, 7) << c.what;
    EXPECT_EQ(release(d, a).ax, 7) << c.what;
    EXPECT_EQ(resize(d, a, 0x10).ax, 7) << c.what;
    EXPECT_TRUE(release(d, a).carry) << c.what;
  }
}

TEST(Arena, ResizeTooLargeGivesError8AndTheMostItCouldGet) {
  DosMachine d;
  uint16_t a = allocate(d, 0x100).ax, b = allocate(d, 0x100).ax;
  Result r = resize(d, a, 0x101);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 8);
  EXPECT_EQ(r.bx, 0x100);  // B lies right behind
  // A refused resize leaves the block as it was; it does not grow to the size given back in BX.
  EXPECT_EQ(d.chain()[0].size, 0x100);
  release(d, b);
  r = resize(d, a, 0xFFFF);
  EXPECT_EQ(r.ax, 8);
  // With B free, A can have everything: its 100h paragraphs, one MCB and the 9CFEh behind it make
  // 9DFFh.
  EXPECT_EQ(r.bx, kWholeArena);
  EXPECT_FALSE(resize(d, a, r.bx).carry);
  EXPECT_EQ(d.chain().size(), 1u);
  EXPECT_TRUE(d.chainIsConsistent());
}

TEST(Arena, FreedMemoryTakesItsCodeWithIt) {
  DosMachine d;
  uint16_t a = allocate(d, 0x100).ax;
  // Offset 0200h is 20h paragraphs into the block, so it is the first byte that the resize to 20h
  // paragraphs gives up; offset 0 stays inside.
  pc::FarPtr head{0x0000, a}, tail{0x0200, a};
  int runs = 0;
  d.m().place(head, "head", [&](Regs&) { ++runs; });
  d.m().place(tail, "tail", [&](Regs&) { ++runs; });
  resize(d, a, 0x20);
  EXPECT_TRUE(d.m().hasCodeAt(head));
  EXPECT_FALSE(d.m().hasCodeAt(tail));
  release(d, a);
  Regs r;
  EXPECT_THROW(d.m().jump(head, r), pc::MachineFault);
  EXPECT_EQ(runs, 0);
}

}  // namespace
