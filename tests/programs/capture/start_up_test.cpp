// Installing, reporting an installed copy, and removing it with /U.
#include "tests/programs/capture/capture_fixture.hpp"

namespace capture_test {
namespace {

const std::string kInstalled =
    "Screen Capture Utility (v 1.0)  -  for use with Tarvix!\r\n"
    "Written by the Tarvix developers; free to use and to pass on.\r\n"
    "Press Ctrl-PrtSc to activate\r\n";

using StartUpTest = CaptureTest;

// Reads all 256 vectors, so that comparing two tables reveals any interrupt left hooked or
// restored to a wrong address.
std::vector<pc::FarPtr> VectorTable(pc::Machine& m) {
  std::vector<pc::FarPtr> table;
  for (int n = 0; n < 256; ++n) table.push_back(m.vector(static_cast<uint8_t>(n)));
  return table;
}

TEST_F(StartUpTest, InstallsWithTitleNoticeAndHotKeyLine) {
  EXPECT_EQ(RunTxSave(), kInstalled);
  EXPECT_TRUE(machine->dos().lastRunStayedResident());
  EXPECT_EQ(ResidentLastError(), 0);
}

TEST_F(StartUpTest, ASecondRunSaysItIsInstalledAndEnds) {
  Install();
  EXPECT_EQ(RunTxSave(), "TSR is already installed - press Ctrl-PrtSc to activate\r\n");
  // The second run finds the first copy and must end normally, without leaving another one in
  // memory.
  EXPECT_FALSE(machine->dos().lastRunStayedResident());
}

TEST_F(StartUpTest, OptionUWithNothingResidentWritesNothing) {
  auto before = VectorTable(*machine);
  EXPECT_EQ(RunTxSave("/U"), "");
  EXPECT_FALSE(machine->dos().lastRunStayedResident());
  EXPECT_EQ(VectorTable(*machine), before);
}

TEST_F(StartUpTest, OptionURemovesTheCopySilentlyAnywhereInTheTail) {
  auto before = VectorTable(*machine);
  Install();
  // The option is found between other words and in lower case.
  EXPECT_EQ(RunTxSave("now /u please"), "");
  EXPECT_EQ(VectorTable(*machine), before);
  EXPECT_EQ(ResidentLastError(), 0xFFFF);  // no copy found any more
  EXPECT_EQ(RunTxSave(), kInstalled);      // and it installs again
}

TEST_F(StartUpTest, RemovalRefusedWhenALaterProgramHookedDos) {
  Install();
  // The vector of INT 21h now leads to the later handler, which passes calls on to the resident
  // copy. Removing that copy would leave the handler jumping into freed memory, so /U must refuse
  // and the copy must stay installed.
  HookDosOnTop([](pc::Regs&) { return false; });
  EXPECT_EQ(RunTxSave("/U"), "Unable to de-install TSR\r\n");
  EXPECT_EQ(RunTxSave(), "TSR is already installed - press Ctrl-PrtSc to activate\r\n");
}

TEST_F(StartUpTest, WithoutMemoryForTheTopRowsItSaysSoAndDoesNotStay) {
  auto before = VectorTable(*machine);
  // Answers each request for memory, function 48h, with a failure: carry set, error 8 and no
  // paragraphs available. Returning true keeps the call from DOS; other functions pass through.
  HookDosOnTop([](pc::Regs& r) {
    if (r.ah() != 0x48) return false;
    r.ax = 8;  // insufficient memory
    r.bx = 0;
    r.carry = true;
    return true;
  });
  // The table was taken before the test's own hook, so that entry is brought up to date; otherwise
  // the comparison would fail on it.
  before[0x21] = machine->vector(0x21);
  // The title and notice come out before the memory is requested, so the error replaces only the
  // hot-key line.
  EXPECT_EQ(RunTxSave(),
            "Screen Capture Utility (v 1.0)  -  for use with Tarvix!\r\n"
            "Written by the Tarvix developers; free to use and to pass on.\r\n"
            "Not enough memory for TSR - not installed\r\n");
  EXPECT_FALSE(machine->dos().lastRunStayedResident());
  EXPECT_EQ(VectorTable(*machine), before);
  EXPECT_EQ(ResidentLastError(), 0xFFFF);
}

}  // namespace
}  // namespace capture_test
