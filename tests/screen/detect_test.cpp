// Adapter detection on each display the machine can be built with, and where
// the kit waits for the display's retrace.
#include "pc/bios/bios.hpp"
#include "tests/screen/kit_machine.hpp"

namespace {

using pc::Display;
using screen_test::KitMachine;

// One display and what the kit must report on it. The same row drives the four parameterised tests
// below, so a display added to the table is checked for type, segment, repeated detection and both
// kinds of retrace wait.
struct DisplayCase {
  const char* name;
  Display display;
  screen::MonitorType type;
  uint16_t segment;
  bool boxWaits;  // DrawBox and PrintAt wait: colour segment without an EGA or VGA BIOS
};

// The two MCGA rows share the CGA's segment and its waiting in DrawBox and PrintAt, but not its
// wait in FillRect, which goes by monitor type 3 alone. That is why boxWaits is a column of its
// own and can't be derived from the type test.
const DisplayCase kDisplays[] = {
    {"Monochrome", Display::Monochrome, 1, 0xB000, false},
    {"Hercules", Display::Hercules, 2, 0xB000, false},
    {"Cga", Display::Cga, 3, 0xB800, true},
    {"EgaMonochrome", Display::EgaMonochrome, 4, 0xB000, false},
    {"EgaEnhanced", Display::EgaEnhanced, 5, 0xB800, false},
    {"VgaMonochrome", Display::VgaMonochrome, 6, 0xB000, false},
    {"VgaColour", Display::VgaColour, 7, 0xB800, false},
    {"McgaMonochrome", Display::McgaMonochrome, 8, 0xB800, true},
    {"McgaColour", Display::McgaColour, 9, 0xB800, true},
    {"EgaStandardColour", Display::EgaStandardColour, 10, 0xB800, false},
    {"VgaMonochromeInColourMode", Display::VgaMonochromeInColourMode, 11, 0xB800, false},
};

class OnEachDisplay : public testing::TestWithParam<DisplayCase> {
 protected:
  // The machine is built from the parameter for each test, so detection starts from an untouched
  // kit.
  OnEachDisplay() : pc_(pc::MachineConfig{GetParam().display}) {}
  KitMachine pc_;
};

TEST_P(OnEachDisplay, DetectMonitorFindsTheTypeAndTheVideoSegment) {
  EXPECT_EQ(pc_.kit.DetectMonitor(), GetParam().type);
  const screen::VideoState& state = pc_.kit.videoState();
  EXPECT_EQ(state.monitorType, GetParam().type);
  EXPECT_EQ(state.videoSegment, GetParam().segment);
  // A retrace port is recorded for the CGA alone. The other types hold 0, the MCGA rows included.
  EXPECT_EQ(state.retracePort, GetParam().type == 3 ? 0x3DA : 0);
}

TEST_P(OnEachDisplay, TheSecondDetectionTouchesNeitherBiosNorPorts) {
  pc_.kit.DetectMonitor();
  pc::Bios& bios = pc_.machine->bios();
  // The counters are read after the first detection, so any difference later comes from the second
  // call, which must answer from the stored state.
  uint64_t combination = bios.calls(0x10, 0x1A);
  uint64_t ega = bios.calls(0x10, 0x12);
  uint64_t videoCalls = pc_.machine->interruptsRaised(0x10);
  uint64_t mono = pc_.machine->portReads(0x3BA);
  uint64_t colour = pc_.machine->portReads(0x3DA);
  EXPECT_EQ(pc_.kit.DetectMonitor(), GetParam().type);
  EXPECT_EQ(bios.calls(0x10, 0x1A), combination);
  EXPECT_EQ(bios.calls(0x10, 0x12), ega);
  EXPECT_EQ(pc_.machine->interruptsRaised(0x10), videoCalls);
  EXPECT_EQ(pc_.machine->portReads(0x3BA), mono);
  EXPECT_EQ(pc_.machine->portReads(0x3DA), colour);
}

// Six cells written: with the wait, each access reads the status port at
// least twice (retrace over, retrace begun).
TEST_P(OnEachDisplay, OnlyTheColourGraphicsAdapterWaitsForTheRetraceInTheDetectedOperations) {
  pc_.kit.DetectMonitor();
  uint64_t before = pc_.machine->portReads(0x3DA);
  pc_.kit.FillRect(2, 2, 3, 4, 0x1F, -1);
  uint64_t reads = pc_.machine->portReads(0x3DA) - before;
  // Rows 2 to 3 and columns 2 to 4 make 6 cells, and at two status reads each that gives at least
  // 12.
  if (GetParam().type == 3)
    EXPECT_GE(reads, 12u);
  else
    EXPECT_EQ(reads, 0u);
  EXPECT_TRUE(pc_.machine->interruptsEnabled());
  EXPECT_EQ(pc_.cell(2, 2, GetParam().segment), 0x1F20);
}

TEST_P(OnEachDisplay, DrawBoxAndPrintAtWaitWithoutAnEgaOrVgaBios) {
  uint64_t before = pc_.machine->portReads(0x3DA);
  // DetectMonitor is deliberately not called first: these two operations must choose the segment
  // and the wait without a stored type. Ten cells at two reads each give 20, and the three letters
  // below give 6.
  pc_.kit.DrawBox(1, 1, 3, 4, 1, 0x07, -1);  // 10 border cells
  uint64_t boxReads = pc_.machine->portReads(0x3DA) - before;
  before = pc_.machine->portReads(0x3DA);
  pc_.kit.PrintAt("abc", 5, 1, 0x07);
  uint64_t printReads = pc_.machine->portReads(0x3DA) - before;
  if (GetParam().boxWaits) {
    EXPECT_GE(boxReads, 20u);
    EXPECT_GE(printReads, 6u);
  } else {
    EXPECT_EQ(boxReads, 0u);
    EXPECT_EQ(printReads, 0u);
  }
  EXPECT_TRUE(pc_.machine->interruptsEnabled());
  // Attribute 07h with character DAh (218), the top left corner of a single-line frame.
  EXPECT_EQ(pc_.cell(1, 1, GetParam().segment), 0x07DA);
  EXPECT_EQ(pc_.text(5, 1, 3, GetParam().segment), "abc");
}

INSTANTIATE_TEST_SUITE_P(Displays, OnEachDisplay, testing::ValuesIn(kDisplays),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(Detection, TheOperationsThatNeedVideoMemoryDetectFirst) {
  KitMachine pc;
  std::string text(3, ' ');
  // No DetectMonitor call comes before this, so type 7 can only have been stored by ReadScreenText
  // itself.
  pc.kit.ReadScreenText(1, 1, text, -1);
  EXPECT_EQ(pc.kit.videoState().monitorType, 7);
}

TEST(Detection, DrawBoxAndTheCursorLeaveTheVideoStateAlone) {
  KitMachine pc;
  pc.kit.DrawBox(1, 1, 3, 3, 2, 0x07, -1);
  pc.kit.SetCursor(pc.kit.GetCursor());
  EXPECT_EQ(pc.kit.PeekByte(0x0040, 0x0049), 3);
  // Zero is the state before detection. DrawBox found its segment without storing it.
  EXPECT_EQ(pc.kit.videoState().videoSegment, 0);
  EXPECT_EQ(pc.kit.videoState().monitorType, 0);
}

}  // namespace
