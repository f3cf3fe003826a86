// The address space's bulk stores: what they write and where they stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pc/core/memory.hpp"

namespace {

// Words at even and odd offsets, counts of every size up to a few blocks and
// across a segment's end: each word is v, low byte first, and the bytes on
// either side keep what they held.
TEST(Memory, FillWordsStoresExactlyCountWords) {
  struct Case {
    uint16_t seg, off;
    size_t count;
  };
  for (Case c : {Case{0x1000, 0, 0}, Case{0x1000, 0, 1}, Case{0x1000, 1, 3}, Case{0x1000, 0x10, 5},
                 Case{0x1000, 0x11, 300}, Case{0x1000, 0xFFF0, 0x21}, Case{0xB800, 0, 0x4000}}) {
    pc::Memory m;
    uint32_t start = pc::Memory::linear(c.seg, c.off);
    m.at(start - 1) = 0x55;
    m.at(start + static_cast<uint32_t>(c.count * 2)) = 0x66;
    m.fillWords(c.seg, c.off, c.count, 0x1E41);
    size_t wrong = 0;
    for (size_t i = 0; i < c.count; ++i) {
      uint32_t at = start + static_cast<uint32_t>(i * 2);
      if (m.at(at) != 0x41 || m.at(at + 1) != 0x1E) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << c.count;
    EXPECT_EQ(m.at(start - 1), 0x55) << c.count;
    EXPECT_EQ(m.at(start + static_cast<uint32_t>(c.count * 2)), 0x66) << c.count;
  }
}

// The last word of the address space can be filled; one word more is refused.
TEST(Memory, FillWordsBeyondTheAddressSpaceIsRefusedAndStoresNothing) {
  pc::Memory m;
  EXPECT_THROW(m.fillWords(0xFFFF, 0xFFF0, 0x11, 0x0720), std::out_of_range);
  EXPECT_EQ(m.at(pc::Memory::kSize - 1), 0);
  m.fillWords(0xFFFF, 0xFFF0, 0x10, 0x0720);
  EXPECT_EQ(m.at(pc::Memory::kSize - 1), 0x07);
}

}  // namespace
