// A program's handles across EXEC and function 67h: a child writes where its
// parent redirected the standard output, and a program's handle table grows
// into a block of its own and comes back into its PSP.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using dostest::program;
using pc::Machine;
using pc::ProcessInfo;
using pc::Regs;

// Exercises handles through INT 21h calls made from inside running programs, with a host folder
// mounted as drive C. The fixture's helpers put names at offset 0 and data at offset 100h of this
// fixed segment, load the registers and issue the call. The bodies are lambdas that use these
// helpers directly, so a handle number refers to the table of the program running at that moment.
// Results are checked in the host files and in the count of open files.
constexpr uint16_t kDataSeg = 0x8000;

class ProgramHandles : public ::testing::Test {
 protected:
  Regs call(uint8_t function, Regs r = {}) { return d.call(function, r); }
  // The loop runs one step past the name to write the zero that ends it. A later call overwrites
  // the name, which is fine once the file is open.
  Regs create(const std::string& name) {
    for (size_t i = 0; i <= name.size(); ++i) {
      d.m().memory().write8(kDataSeg, static_cast<uint16_t>(i), i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    Regs r;
    r.ds = kDataSeg;
    return call(0x3C, r);
  }
  Regs write(uint16_t handle, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      d.m().memory().write8(kDataSeg, static_cast<uint16_t>(0x100 + i), static_cast<uint8_t>(text[i]));
    }
    Regs r;
    r.bx = handle;
    r.cx = static_cast<uint16_t>(text.size());
    r.ds = kDataSeg;
    r.dx = 0x100;
    return call(0x40, r);
  }
  Regs withBx(uint16_t bx, uint16_t cx = 0) {
    Regs r;
    r.bx = bx;
    r.cx = cx;
    return r;
  }
  std::string hostRead(const std::string& name) { return folder.read(name); }

  // Must stay in front of the folder, whose initializer uses the machine and which is destroyed
  // first.
  DosMachine d;
  dostest::MountedFolder folder{d, "handles"};
};

TEST_F(ProgramHandles, AChildWritesIntoTheFileItsParentPutOnStandardOutput) {
  int openInParent = -1;
  d.dos().run(program("PARENT", [&](Machine& m, const ProcessInfo&) {
                uint16_t file = create("C:\\OUT.TXT").ax;
                // Standard output is duplicated before function 46h replaces it, so that the
                // parent can get the screen back after the child.
                uint16_t saved = call(0x45, withBx(1)).ax;
                call(0x46, withBx(file, 1));
                m.dos().run(program("CHILD", [&](Machine&, const ProcessInfo&) {
                              write(1, "from the child");
                              return 0;
                            }),
                            "C:\\CHILD.EXE", "");
                call(0x46, withBx(saved, 1));
                call(0x3E, withBx(saved));
                // Handle 1 is the screen again and the duplicate is closed, so OUT.TXT is the one
                // file still open.
                openInParent = m.dos().openFiles();
                write(1, "back");
                call(0x3E, withBx(file));
                return 0;
              }),
              "C:\\PARENT.EXE", "");
  EXPECT_EQ(hostRead("OUT.TXT"), "from the child");
  EXPECT_EQ(openInParent, 1);  // the child's end left the parent's file open
  EXPECT_EQ(d.row(0), "back");
  EXPECT_EQ(d.dos().openFiles(), 0);
}

TEST_F(ProgramHandles, TheHandleTableGrowsIntoABlockOfItsOwnAndComesBack) {
  uint16_t psp = 0;
  Regs grown, opened, shrunkWhileOpen, shrunk;
  pc::FarPtr table;
  bool blockWasTheProgramsOwn = false;
  std::vector<dostest::Block> before, after;
  d.dos().run(program("MANY", [&](Machine& m, const ProcessInfo& p) {
                psp = p.psp;
                before = d.chain();
                // More than the 20 entries the PSP has room for, so the table must move to a block
                // of its own.
                grown = call(0x67, withBx(30));
                table = m.memory().readFar(psp, 0x34);
                for (const auto& b : d.chain()) blockWasTheProgramsOwn |= b.mcb + 1 == table.seg && b.owner == psp;
                // The files take handles 5 to 24, the last five of which exist only in the grown
                // table.
                for (int i = 0; i < 20; ++i) opened = create("C:\\F" + std::to_string(i) + ".TXT");
                write(opened.ax, "in handle 24");
                // Handles 20 to 24 are open and would be lost, so the call must fail with error 4,
                // too many open files.
                shrunkWhileOpen = call(0x67, withBx(20));
                for (uint16_t h = 20; h <= 24; ++h) call(0x3E, withBx(h));
                // Ten handles fit into the PSP again, and the separate block is freed.
                shrunk = call(0x67, withBx(10));
                after = d.chain();
                return 0;
              }),
              "C:\\MANY.EXE", "");
  EXPECT_FALSE(grown.carry);
  EXPECT_EQ(table.off, 0);
  EXPECT_TRUE(blockWasTheProgramsOwn);
  EXPECT_EQ(opened.ax, 24);  // handles 0-4 are the standard ones
  EXPECT_EQ(hostRead("F19.TXT"), "in handle 24");
  EXPECT_TRUE(shrunkWhileOpen.carry);
  EXPECT_EQ(shrunkWhileOpen.ax, 4);
  EXPECT_FALSE(shrunk.carry);
  EXPECT_EQ(after.size(), before.size());  // the block was given back
  EXPECT_EQ(d.dos().openFiles(), 0);
}

TEST_F(ProgramHandles, NoRoomForTheHandleTableIsError8) {
  Regs grown;
  d.dos().run(program("FULL", [&](Machine&, const ProcessInfo&) {
                Regs all = withBx(0xFFFF);
                // A request for 0xFFFF paragraphs can't succeed, but it returns the size of the
                // largest free block in BX. The next call takes exactly that much.
                all.bx = call(0x48, all).bx;
                call(0x48, all);
                // A table of 300 one-byte entries needs 19 paragraphs, and the PSP can't hold it.
                grown = call(0x67, withBx(300));
                return 0;
              }),
              "C:\\FULL.EXE", "");
  EXPECT_TRUE(grown.carry);
  EXPECT_EQ(grown.ax, 8);
}

}  // namespace
