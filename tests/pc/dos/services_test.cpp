// DOS as installed: its vectors and data, and the INT 21h functions that
// only report or set state.
#include <gtest/gtest.h>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using pc::FarPtr;
using pc::Regs;

// Checks a freshly installed DOS without running a program: first its vectors, its first memory
// block and the InDOS flag, then calls that set a value and read it back, and finally the answers
// to requests it does not support. Most tests make a machine, load a Regs, issue the call and
// compare the registers that come back. Input registers often hold odd values, so that a result
// the call did not write is noticed.
TEST(DosInstall, VectorsPointIntoDosBelowOffset1000h) {
  DosMachine d;
  for (uint8_t n = 0x20; n <= 0x2F; ++n) {
    FarPtr v = d.m().vector(n);
    EXPECT_EQ(v.seg, pc::kDosSegment) << int(n);
    EXPECT_LT(v.off, 0x1000) << int(n);
    EXPECT_TRUE(d.m().hasCodeAt(v)) << int(n);
  }
}

TEST(DosInstall, ListOfListsNamesTheFirstMcbOfOneFreeArena) {
  DosMachine d;
  Regs r = d.call(0x52);
  // The word just in front of the address returned in ES:BX is the segment of the first control
  // block.
  EXPECT_EQ(d.m().memory().read16(r.es, static_cast<uint16_t>(r.bx - 2)), 0x0200);
  EXPECT_EQ(d.dos().firstMcb(), 0x0200);
  auto blocks = d.chain();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].signature, 'Z');
  EXPECT_EQ(blocks[0].owner, 0);
  // From 0x0200 to 0xA000 are 0x9E00 paragraphs, one of them taken by the control block.
  EXPECT_EQ(blocks[0].size, 0x9DFF);
}

TEST(DosInstall, InDosAddressIsInDosDataAndClear) {
  DosMachine d;
  Regs r = d.call(0x34);
  EXPECT_EQ((FarPtr{r.bx, r.es}), d.dos().inDosAddress());
  EXPECT_EQ(r.es, pc::kDosSegment);
  EXPECT_EQ(d.inDos(), 0);
}

TEST(DosServices, VersionComesFromTheConfiguration) {
  struct Case {
    uint8_t major, minor;
  };
  for (Case c : {Case{5, 0}, Case{3, 30}, Case{2, 11}}) {
    pc::MachineConfig config;
    config.dosMajor = c.major;
    config.dosMinor = c.minor;
    DosMachine d(config);
    Regs in;
    // BX and CX start with other values so that the zeros below must come from the call.
    in.bx = 0x1234;
    in.cx = 0x5678;
    Regs r = d.call(0x30, in);
    EXPECT_EQ(r.al(), c.major);
    EXPECT_EQ(r.ah(), c.minor);
    EXPECT_EQ(r.bx, 0);
    EXPECT_EQ(r.cx, 0);
  }
}

TEST(DosServices, VectorsAreSetAndReadBack) {
  DosMachine d;
  Regs in;
  in.setAl(0x60);
  in.ds = 0x1234;
  in.dx = 0x5678;
  d.call(0x25, in);
  // FarPtr takes the offset first: DS:DX of 1234:5678 is written as 5678, 1234.
  EXPECT_EQ(d.m().vector(0x60), (FarPtr{0x5678, 0x1234}));
  Regs q;
  q.setAl(0x60);
  Regs r = d.call(0x35, q);
  EXPECT_EQ(r.es, 0x1234);
  EXPECT_EQ(r.bx, 0x5678);
}

TEST(DosServices, DiskTransferAddressIsSetAndReadBack) {
  DosMachine d;
  Regs in;
  in.ds = 0x2345;
  in.dx = 0x0100;
  d.call(0x1A, in);
  Regs r = d.call(0x2F);
  EXPECT_EQ(r.es, 0x2345);
  EXPECT_EQ(r.bx, 0x0100);
}

TEST(DosServices, CtrlBreakFlagIsKept) {
  DosMachine d;
  Regs set;
  // AL chooses between setting (1) and reading (0); DL carries the flag both ways.
  set.setAl(1);
  set.setDl(1);
  d.call(0x33, set);
  Regs get;
  get.setAl(0);
  EXPECT_EQ(d.call(0x33, get).dl(), 1);
  set.setDl(0);
  d.call(0x33, set);
  EXPECT_EQ(d.call(0x33, get).dl(), 0);
}

TEST(DosServices, SelectedDriveIsTheCurrentDrive) {
  DosMachine d;
  // Drive D has to exist before it can be selected. Drives count from 0 for A here, so D is 3.
  d.dos().mount('D', std::filesystem::temp_directory_path());
  Regs in;
  in.setDl(3);
  Regs r = d.call(0x0E, in);
  EXPECT_GE(r.al(), 4);  // the number of drive letters
  EXPECT_EQ(d.call(0x19).al(), 3);
}

TEST(DosServices, UnknownFunctionsReportInvalidFunctionOrZero) {
  DosMachine d;
  Regs r = d.call(0x4B);  // program execution: not available to these programs
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 1);
  Regs in;
  // A value other than 0, so that the zero in AL shows the call cleared it.
  in.setAl(0x55);
  r = d.call(0xF0, in);
  EXPECT_EQ(r.al(), 0);
  EXPECT_EQ(d.inDos(), 0);
}

TEST(DosServices, DefaultCriticalErrorHandlerCountsAPromptAndFails) {
  DosMachine d;
  EXPECT_EQ(d.dos().criticalPrompts(), 0u);
  Regs r;
  r.ax = 0x1A00;  // write error on drive A
  r.di = 0x0002;  // drive not ready
  d.m().interrupt(0x24, r);
  // Answer 3 tells DOS to fail the call that met the error, so a program is not left waiting for a
  // user's choice.
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(d.dos().criticalPrompts(), 1u);
}

TEST(DosServices, AbsoluteDiskAccessFails) {
  DosMachine d;
  // INT 25h and INT 26h read and write sectors directly, which a host folder does not offer.
  for (uint8_t n : {0x25, 0x26}) {
    Regs r;
    d.m().interrupt(n, r);
    EXPECT_TRUE(r.carry) << int(n);
    EXPECT_NE(r.ax, 0) << int(n);
  }
}

TEST(DosServices, IdleAndMultiplexReturn) {
  DosMachine d;
  Regs r;
  r.ax = 0x1600;
  d.m().interrupt(0x28, r);
  d.m().interrupt(0x2F, r);
  EXPECT_EQ(r.al(), 0);  // nothing installed on the multiplex
}

// Installation checks of the multiplex, the network and the command
// interpreter: each answers "not installed" as it does on a bare DOS.
TEST(DosServices, InstallationChecksSayNotInstalled) {
  struct Case {
    uint8_t vector;
    uint16_t ax;
    uint16_t answer;
  };
  // In each case the answer equals the AX passed in: a check that finds nobody installed gets its
  // registers back unchanged.
  for (const Case& c : {Case{0x2F, 0x1600, 0x1600}, Case{0x2F, 0x4300, 0x4300}, Case{0x2F, 0x1100, 0x1100},
                        Case{0x2F, 0x1A00, 0x1A00}, Case{0x2F, 0x1680, 0x1680}, Case{0x2A, 0x0000, 0x0000}}) {
    DosMachine d;
    Regs r;
    r.ax = c.ax;
    d.m().interrupt(c.vector, r);
    EXPECT_EQ(r.ax, c.answer) << std::hex << int(c.vector) << " " << c.ax;
  }
}

TEST(DosServices, FastConsoleOutputWritesAtTheCursor) {
  DosMachine d;
  // The carriage return and the line feed must act as controls: "out" starts at column 0 of the
  // next row.
  for (char c : std::string("Fast\r\nout")) {
    Regs r;
    r.setAl(static_cast<uint8_t>(c));
    d.m().interrupt(0x29, r);
  }
  EXPECT_EQ(d.row(0), "Fast");
  EXPECT_EQ(d.row(1), "out");
}

TEST(DosServices, TerminatingWithoutAProgramIsAMachineFault) {
  DosMachine d;
  // There is no program to return to, so the call can't end normally. The InDOS flag must be clear
  // all the same.
  EXPECT_THROW(d.call(0x4C), pc::MachineFault);
  EXPECT_EQ(d.inDos(), 0);
}

}  // namespace
