// The vectors the BIOS fills besides its services: each leads to a handler
// or to a table, none to the vector table itself.
#include <gtest/gtest.h>

#include "bios_machine.hpp"

namespace {

using biostest::call;
using pc::FarPtr;
using pc::Regs;

constexpr uint8_t kTimerInService = 0x01;

// Returns, and the hardware interrupts of devices not attached, each of which
// ends the request in service, as a PC's BIOS does for a stray IRQ.
TEST(BiosVectors, EveryCodeVectorLeadsToAHandlerThatReturns) {
  struct Case {
    uint8_t vector;
    bool endsInterrupt;
  };
  std::vector<Case> cases;
  for (uint8_t n : {0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x18, 0x19}) cases.push_back({n, false});
  for (uint8_t n = 0x0A; n <= 0x0F; ++n) cases.push_back({n, true});
  for (uint8_t n = 0x70; n <= 0x77; ++n) cases.push_back({n, true});
  for (const Case& c : cases) {
    auto m = biostest::biosMachine();
    FarPtr v = m->vector(c.vector);
    EXPECT_EQ(v.seg, pc::kBiosSegment) << std::hex << int(c.vector);
    EXPECT_TRUE(m->hasCodeAt(v)) << std::hex << int(c.vector);
    // A timer tick whose handler never acknowledges it stays in service.
    m->place({0x0000, 0x5000}, "tick without EOI", [](Regs&) {});
    m->setVector(0x08, {0x0000, 0x5000});
    m->queue(pc::HardwareEvent::tick());
    m->deliverPending();
    ASSERT_EQ(m->in(0x20), kTimerInService);
    Regs r = call(*m, c.vector, 0x1234, 0x5678);
    EXPECT_EQ(r.ax, 0x1234) << std::hex << int(c.vector);
    EXPECT_EQ(m->in(0x20), c.endsInterrupt ? 0 : kTimerInService) << std::hex << int(c.vector);
  }
}

// The pointers to tables: data of their shape in the BIOS segment.
TEST(BiosVectors, TablePointersLeadToTheirTables) {
  auto m = biostest::biosMachine();
  const pc::Memory& memory = m->memory();
  auto byteAt = [&](uint8_t vector, uint16_t index) {
    FarPtr v = m->vector(vector);
    return memory.read8(v.seg, static_cast<uint16_t>(v.off + index));
  };
  for (uint8_t n : {0x1D, 0x1E, 0x1F, 0x41, 0x43, 0x46}) {
    EXPECT_EQ(m->vector(n).seg, pc::kBiosSegment) << std::hex << int(n);
    EXPECT_FALSE(m->hasCodeAt(m->vector(n))) << std::hex << int(n);
  }
  // Video parameters: the 80-column registers (total 71h, displayed 50h),
  // then the page size of the 80-column text modes.
  EXPECT_EQ(byteAt(0x1D, 16), 0x71);
  EXPECT_EQ(byteAt(0x1D, 17), 0x50);
  EXPECT_EQ(byteAt(0x1D, 0x40 + 2) | byteAt(0x1D, 0x40 + 3) << 8, 0x1000);
  // Diskette parameters: 512-byte sectors, 9 a track.
  EXPECT_EQ(byteAt(0x1E, 3), 0x02);
  EXPECT_EQ(byteAt(0x1E, 4), 0x09);
  // The characters 80h-FFh follow 00h-7Fh.
  EXPECT_EQ(m->vector(0x1F).linear(), m->vector(0x43).linear() + 128 * 8);
  // No fixed disk: no cylinders and no heads.
  for (uint8_t n : {0x41, 0x46}) EXPECT_EQ(byteAt(n, 0) | byteAt(n, 1) | byteAt(n, 2), 0) << std::hex << int(n);
}

// INT 15h answers as an AT without extended memory.
TEST(BiosVectors, SystemServicesAnswerAsAnAtWithoutExtendedMemory) {
  struct Case {
    uint16_t ax;
    bool carry;
    uint8_t ah;
  };
  for (const Case& c : {Case{0x8800, false, 0x00}, Case{0xC000, false, 0x00}, Case{0x4F1E, true, 0x86},
                        Case{0x8700, true, 0x86}, Case{0xE801, true, 0x86}, Case{0x2400, true, 0x86}}) {
    auto m = biostest::biosMachine();
    Regs r = call(*m, 0x15, c.ax);
    EXPECT_EQ(r.carry, c.carry) << std::hex << c.ax;
    EXPECT_EQ(r.ah(), c.ah) << std::hex << c.ax;
  }
  auto m = biostest::biosMachine();
  EXPECT_EQ(call(*m, 0x15, 0x8800).ax, 0);  // KiB of extended memory
  Regs r = call(*m, 0x15, 0xC000);
  EXPECT_EQ(r.es, pc::kBiosSegment);
  EXPECT_EQ(m->memory().read16(r.es, r.bx), 8);           // bytes that follow
  EXPECT_EQ(m->memory().read8(r.es, r.bx + 2u), 0xFC);   // an AT
}

}  // namespace
