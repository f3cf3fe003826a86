// The settings DOS keeps for programs and tells them about: the verify
// flag, the country and its code page, the memory allocation strategy.
#include <gtest/gtest.h>

#include <string>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using pc::Regs;

// Sets and reads back the state DOS keeps for programs, through functions 2Eh and 54h, 38h, 66h
// and 58h. For the last three a subfunction or country in AL picks the action, so withAl builds
// the registers with BX as the optional argument. Tables list accepted and refused values, with a
// new machine for each case so that no setting carries over. The allocation test also checks the
// effect of the setting on the block received.
Regs withAl(uint8_t al, uint16_t bx = 0) {
  Regs r;
  r.setAl(al);
  r.bx = bx;
  return r;
}

TEST(DosSettings, VerifyFlagIsKept) {
  DosMachine d;
  EXPECT_EQ(d.call(0x54).al(), 0);
  d.call(0x2E, withAl(1));
  EXPECT_EQ(d.call(0x54).al(), 1);
  d.call(0x2E, withAl(0));
  EXPECT_EQ(d.call(0x54).al(), 0);
}

TEST(DosSettings, CountryInformationIsTheUnitedStates) {
  DosMachine d;
  Regs r = withAl(0);
  r.ds = 0x3000;
  r.dx = 0x0010;
  // Fills the buffer with a marker. The country data is 34 bytes, so the last two of the 36 read
  // below must still be EE.
  d.m().memory().fill(0x3000, 0, 0x40, 0xEE);
  r = d.call(0x38, r);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.bx, 1);
  std::string info;
  for (uint16_t i = 0; i < 36; ++i) info.push_back(static_cast<char>(d.m().memory().read8(0x3000, 0x10 + i)));
  // A far pointer in memory order, offset before segment and low byte first.
  std::string caseMap{'\x00', '\x02', '\x70', '\x00'};  // 0070:0200
  EXPECT_EQ(info, std::string("\0\0$\0\0\0\0,\0.\0-\0:\0\0\x02\0", 18) + caseMap + std::string(",\0", 2) +
                      std::string(10, '\0') + "\xEE\xEE");
}

TEST(DosSettings, OnlyTheUnitedStatesCanBeAskedForOrSet) {
  struct Case {
    const char* what;
    uint8_t al;
    uint16_t bx, dx;
    bool carry;
    uint16_t ax;
  };
  // DX of FFFF sets the country, any other value asks for it and is the buffer's offset. AL of FF
  // means that the number is in BX. An unknown country gives error 2.
  for (const Case& c : {Case{"ask for country 1", 1, 0, 0x0100, false, 1},
                        Case{"ask for country 1 in BX", 0xFF, 1, 0x0100, false, 1},
                        Case{"set country 1", 1, 0, 0xFFFF, false, 1},
                        Case{"ask for Germany", 49, 0, 0x0100, true, 2},
                        Case{"ask for Japan in BX", 0xFF, 81, 0x0100, true, 2},
                        Case{"set Germany", 49, 0, 0xFFFF, true, 2}}) {
    DosMachine d;
    Regs r = withAl(c.al, c.bx);
    r.ds = 0x3000;
    r.dx = c.dx;
    r = d.call(0x38, r);
    EXPECT_EQ(r.carry, c.carry) << c.what;
    EXPECT_EQ(r.ax, c.ax) << c.what;
  }
}

TEST(DosSettings, CodePageIs437) {
  struct Case {
    const char* what;
    uint8_t al;
    uint16_t bx;
    bool carry;
  };
  // Refusals give error 1, both for another code page and for a subfunction that does not exist.
  for (const Case& c : {Case{"set 437", 2, 437, false}, Case{"set 850", 2, 850, true}, Case{"AL 03h", 3, 0, true}}) {
    DosMachine d;
    Regs r = d.call(0x66, withAl(c.al, c.bx));
    EXPECT_EQ(r.carry, c.carry) << c.what;
    if (c.carry) {
      EXPECT_EQ(r.ax, 1) << c.what;
    }
  }
  DosMachine d;
  Regs got = d.call(0x66, withAl(1));
  EXPECT_FALSE(got.carry);
  EXPECT_EQ(got.bx, 437);
  EXPECT_EQ(got.dx, 437);
}

// Three free blocks of 0x10, 0x08 and 0x10 paragraphs, and the block a
// request for 0x08 gets with each strategy.
TEST(DosSettings, AllocationStrategyPicksTheBlock) {
  struct Case {
    uint16_t strategy;
    int block;  // which of the three free blocks, or the rest of the arena (3)
    bool atTop;
  };
  // Strategy 0 takes the first block that fits, the hole of 0x10. Strategy 1 takes the smallest
  // that fits, the hole of exactly 0x08. Strategy 2 takes the last one, the rest of the arena, and
  // cuts from its upper end: 0xA000 - 0x08 is 0x9FF8.
  for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 3, true}}) {
    DosMachine d;
    auto allocate = [&](uint16_t paragraphs) {
      Regs r;
      r.bx = paragraphs;
      return d.call(0x48, r).ax;
    };
    uint16_t holes[3];
    for (int i = 0; i < 3; ++i) {
      holes[i] = allocate(i == 1 ? 0x08 : 0x10);
      allocate(1);  // keeps the holes apart
    }
    // The holes are freed after all allocations are done; freed earlier, the first would serve the
    // next request.
    for (uint16_t hole : holes) {
      Regs r;
      r.es = hole;
      d.call(0x49, r);
    }
    EXPECT_FALSE(d.call(0x58, withAl(1, c.strategy)).carry);
    EXPECT_EQ(d.call(0x58, withAl(0)).ax, c.strategy);
    uint16_t got = allocate(0x08);
    if (c.atTop)
      EXPECT_EQ(got, 0xA000 - 0x08) << c.strategy;
    else
      EXPECT_EQ(got, holes[c.block]) << c.strategy;
    EXPECT_TRUE(d.chainIsConsistent());
  }
}

TEST(DosSettings, AllocationStrategyFailures) {
  struct Case {
    const char* what;
    uint8_t al;
    uint16_t bx;
    bool carry;
  };
  // Unlinking upper memory succeeds because it is already the state; linking it is refused.
  for (const Case& c : {Case{"fit 3", 1, 3, true}, Case{"upper memory first", 1, 0x80, true},
                        Case{"link upper memory", 3, 1, true}, Case{"unlink upper memory", 3, 0, false},
                        Case{"AL 04h", 4, 0, true}}) {
    DosMachine d;
    Regs r = d.call(0x58, withAl(c.al, c.bx));
    EXPECT_EQ(r.carry, c.carry) << c.what;
    if (c.carry) {
      EXPECT_EQ(r.ax, 1) << c.what;
    }
  }
  DosMachine d;
  Regs link = d.call(0x58, withAl(2));
  EXPECT_FALSE(link.carry);
  EXPECT_EQ(link.al(), 0);  // upper memory is not linked
}

}  // namespace
