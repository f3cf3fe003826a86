// Each display configuration answers the video BIOS's identification calls
// so that adapter detection arrives at its monitor type.
#include <gtest/gtest.h>

#include "bios_machine.hpp"

namespace {

using biostest::call;
using biostest::data16;
using biostest::data8;
using pc::Display;

// Adapter detection as the programs do it: CRT port, Hercules retrace bit,
// display combination, EGA information.
int detectMonitor(pc::Machine& m) {
  // Only the low byte of the CRT port word is read: 3B4h gives B4h, 3D4h gives D4h.
  bool mono = data8(m, 0x63) == 0xB4;
  if (mono) {
    uint8_t first = m.in(0x3BA) & 0x80;
    // One change of bit 7 of port 3BAh is enough to decide for Hercules; a plain monochrome
    // adapter must hold the bit steady through all 32768 reads.
    for (int i = 0; i < 32768; ++i)
      if ((m.in(0x3BA) & 0x80) != first) return 2;
  }
  pc::Regs r = call(m, 0x10, 0x1A00);
  // Codes 7 and 8 both count as type 6 while the CRT port is the monochrome one. In a colour mode
  // they part: 7 becomes type 11 and 8 becomes type 7.
  if (r.al() == 0x1A && r.bl() == 7) return mono ? 6 : 11;
  if (r.al() == 0x1A && r.bl() == 8) return mono ? 6 : 7;
  r = call(m, 0x10, 0x1200, 0x0010);
  // The call goes in with BL=10h, so finding 10h still there means that nothing answered it.
  if (r.bl() != 0x10) {
    bool monoMode = r.bh() != 0;
    // Bits 1 and 2 of CL both set select type 10 in a colour mode; with a monochrome mode the code
    // falls through to the checks below.
    if ((r.cl() & 6) == 6) {
      if (!monoMode) return 10;
    } else {
      return monoMode ? 4 : 5;
    }
  }
  // Getting here with the monochrome port means that neither the retrace bit, the display code nor
  // the EGA information decided, which leaves type 1.
  if (mono) return 1;
  r = call(m, 0x10, 0x1A00);
  // AL=0 means 1A00h is not served, hence type 3. Codes 7 and 8 have already returned, so this
  // last choice only tells 0Bh from the remaining codes.
  if (r.al() == 0) return 3;
  return r.bl() == 0x0B ? 8 : 9;
}

// The cases below fill these fields by position, so the order of the fields must match the table.
struct DisplayCase {
  const char* name;
  Display display;
  int monitorType;
  uint8_t mode;
  uint16_t crtPort;
  bool displayCombination;  // answers 1A00h
  // Compared only when displayCombination is true; the other cases carry 0 as a filler.
  uint8_t displayCode;
  bool egaInformation;      // answers 12h/BL=10h
  uint8_t egaMonoMode;      // BH
  uint8_t charHeight;
};

class Displays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Displays, AnswerAsTheirAdapterDoes) {
  const DisplayCase& c = GetParam();
  auto m = biostest::biosMachine(c.display);
  pc::Regs mode = call(*m, 0x10, 0x0F00);
  EXPECT_EQ(mode.al(), c.mode);
  EXPECT_EQ(mode.ah(), 80);
  EXPECT_EQ(mode.bh(), 0);
  EXPECT_EQ(data16(*m, 0x63), c.crtPort);
  EXPECT_EQ(data16(*m, 0x85), c.charHeight);
  // The byte at 84h holds the last row number, so 25 rows read as 24.
  EXPECT_EQ(data8(*m, 0x84), 24);
  EXPECT_EQ(data16(*m, 0x4C), 0x1000);

  pc::Regs combination = call(*m, 0x10, 0x1A00);
  EXPECT_EQ(combination.al(), c.displayCombination ? 0x1A : 0x00);
  if (c.displayCombination) {
    EXPECT_EQ(combination.bl(), c.displayCode);
  }

  // BL is both the subfunction and the sign of an answer: an adapter without EGA information must
  // leave the 10h as it was.
  pc::Regs ega = call(*m, 0x10, 0x1200, 0x0010);
  if (c.egaInformation) {
    EXPECT_NE(ega.bl(), 0x10);
    EXPECT_EQ(ega.bh(), c.egaMonoMode);
  } else {
    EXPECT_EQ(ega.bl(), 0x10);
  }

  EXPECT_EQ(detectMonitor(*m), c.monitorType);
}

TEST_P(Displays, ClearTheScreenOfTheirVideoSegment) {
  const DisplayCase& c = GetParam();
  auto m = biostest::biosMachine(c.display);
  uint16_t segment = c.crtPort == 0x3B4 ? 0xB000 : 0xB800;
  EXPECT_EQ(m->memory().read16(segment, 0), 0x0720);
  // Offset 3998 is the last cell of an 80 by 25 page: (24 * 80 + 79) * 2.
  EXPECT_EQ(m->memory().read16(segment, 3998), 0x0720);
  pc::TextScreen s = pc::displayedScreen(*m);
  EXPECT_EQ(s.rows, 25);
  EXPECT_EQ(s.columns, 80);
  EXPECT_EQ(s.cell(24, 79), 0x0720);
  EXPECT_EQ(s.cursorShape, c.mode == 7 ? 0x0B0C : 0x0607);
}

INSTANTIATE_TEST_SUITE_P(
    All, Displays,
    ::testing::Values(DisplayCase{"Monochrome", Display::Monochrome, 1, 7, 0x3B4, false, 0, false, 0, 14},
                      DisplayCase{"Hercules", Display::Hercules, 2, 7, 0x3B4, false, 0, false, 0, 14},
                      DisplayCase{"Cga", Display::Cga, 3, 3, 0x3D4, false, 0, false, 0, 8},
                      DisplayCase{"EgaMonochrome", Display::EgaMonochrome, 4, 7, 0x3B4, false, 0, true, 1, 14},
                      DisplayCase{"EgaEnhanced", Display::EgaEnhanced, 5, 3, 0x3D4, false, 0, true, 0, 14},
                      DisplayCase{"VgaMonochrome", Display::VgaMonochrome, 6, 7, 0x3B4, true, 0x07, true, 1, 16},
                      DisplayCase{"VgaColour", Display::VgaColour, 7, 3, 0x3D4, true, 0x08, true, 0, 16},
                      DisplayCase{"McgaMonochrome", Display::McgaMonochrome, 8, 3, 0x3D4, true, 0x0B, false, 0, 16},
                      DisplayCase{"McgaColour", Display::McgaColour, 9, 3, 0x3D4, true, 0x0C, false, 0, 16},
                      DisplayCase{"EgaStandardColour", Display::EgaStandardColour, 10, 3, 0x3D4, false, 0, true, 0, 8},
                      DisplayCase{"VgaMonochromeInColourMode", Display::VgaMonochromeInColourMode, 11, 3, 0x3D4, true,
                                  0x07, true, 0, 16}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST(DisplayModes, VgaColourInMode7UsesTheMonochromeSegmentAndCountsAsMonochrome) {
  auto m = biostest::biosMachine(Display::VgaColour);
  // A marker other than a blank is stored first, so that reading 0720h later proves that the mode
  // set cleared this segment.
  m->memory().write16(0xB000, 0, 0x1234);
  call(*m, 0x10, 0x0007);
  EXPECT_EQ(call(*m, 0x10, 0x0F00).al(), 7);
  EXPECT_EQ(data16(*m, 0x63), 0x3B4);
  EXPECT_EQ(m->memory().read16(0xB000, 0), 0x0720);
  EXPECT_EQ(call(*m, 0x10, 0x1200, 0x0010).bh(), 1);
  EXPECT_EQ(detectMonitor(*m), 6);
  // Bits 4 and 5 of the equipment word follow the mode: 30h in mode 7 and 20h after the return to
  // mode 3.
  EXPECT_EQ(call(*m, 0x11, 0).ax & 0x30, 0x30);
  call(*m, 0x10, 0x0003);
  EXPECT_EQ(detectMonitor(*m), 7);
  EXPECT_EQ(call(*m, 0x11, 0).ax & 0x30, 0x20);
}

// A refused mode set changes nothing, so 0Fh keeps reporting the mode the machine started in.
TEST(DisplayModes, ModesTheDisplayCannotShowAreRefused) {
  auto cga = biostest::biosMachine(Display::Cga);
  call(*cga, 0x10, 0x0007);
  EXPECT_EQ(call(*cga, 0x10, 0x0F00).al(), 3);
  auto mono = biostest::biosMachine(Display::Monochrome);
  call(*mono, 0x10, 0x0003);
  EXPECT_EQ(call(*mono, 0x10, 0x0F00).al(), 7);
  EXPECT_EQ(data16(*mono, 0x63), 0x3B4);
  auto vga = biostest::biosMachine(Display::VgaColour);
  call(*vga, 0x10, 0x0013);  // a graphics mode
  EXPECT_EQ(call(*vga, 0x10, 0x0F00).al(), 3);
}

// The page size is rows * 160 bytes rounded up to a multiple of 100h: 50 rows take 1F40h and give
// 2000h, 43 rows take 1AE0h and give 1B00h, 25 rows take 0FA0h and give 1000h.
struct FontCase {
  const char* name;
  Display display;
  uint16_t ax;
  int rows;         // 0: the font is not loaded
  uint8_t height;
  uint16_t pageSize;
};

class Fonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(Fonts, SetTheRowsThatFitTheScanLines) {
  const FontCase& c = GetParam();
  auto m = biostest::biosMachine(c.display);
  uint8_t rowsBefore = data8(*m, 0x84);
  uint16_t heightBefore = data16(*m, 0x85);
  call(*m, 0x10, c.ax);
  // A font the adapter cannot load must leave the row count and the character height as they were
  // before the call.
  if (c.rows == 0) {
    EXPECT_EQ(data8(*m, 0x84), rowsBefore);
    EXPECT_EQ(data16(*m, 0x85), heightBefore);
    return;
  }
  EXPECT_EQ(data8(*m, 0x84), c.rows - 1);
  EXPECT_EQ(data16(*m, 0x85), c.height);
  EXPECT_EQ(data16(*m, 0x4C), c.pageSize);
  EXPECT_EQ(pc::displayedScreen(*m).rows, c.rows);
}

// The 8-line font gives 400 / 8 = 50 rows on the VGA and 350 / 8 = 43 on the EGA, the part row
// being dropped. Vga8x14 expects 25 rows, which is 350 / 14 and not 400 / 14.
INSTANTIATE_TEST_SUITE_P(
    All, Fonts,
    ::testing::Values(FontCase{"Vga8x8", Display::VgaColour, 0x1112, 50, 8, 0x2000},
                      FontCase{"Vga8x14", Display::VgaColour, 0x1111, 25, 14, 0x1000},
                      FontCase{"Vga8x16", Display::VgaColour, 0x1114, 25, 16, 0x1000},
                      FontCase{"Ega8x8", Display::EgaEnhanced, 0x1112, 43, 8, 0x1B00},
                      FontCase{"Ega8x14", Display::EgaEnhanced, 0x1111, 25, 14, 0x1000},
                      FontCase{"EgaMono8x8", Display::EgaMonochrome, 0x1112, 43, 8, 0x1B00},
                      FontCase{"EgaHasNo8x16", Display::EgaEnhanced, 0x1114, 0, 0, 0},
                      FontCase{"CgaLoadsNoFont", Display::Cga, 0x1112, 0, 0, 0},
                      FontCase{"McgaLoadsNoFont", Display::McgaColour, 0x1112, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// Pages of 2000h bytes fit four times into the 8000h bytes of text memory, so page 3 starts at 3 *
// 2000h = 6000h and a request for page 4 leaves page 3 selected.
TEST(DisplayModes, FiftyRowsLeaveFourPages) {
  auto m = biostest::biosMachine(Display::VgaColour);
  call(*m, 0x10, 0x1112);
  call(*m, 0x10, 0x0503);
  EXPECT_EQ(data8(*m, 0x62), 3);
  EXPECT_EQ(data16(*m, 0x4E), 0x6000);
  call(*m, 0x10, 0x0504);
  EXPECT_EQ(data8(*m, 0x62), 3);
}

}  // namespace
