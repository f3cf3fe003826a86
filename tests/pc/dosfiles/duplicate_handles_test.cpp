// Duplicated handles (45h, 46h): one open file behind two handles, and the
// standard output redirected into a file and back.
#include "dos_files_fixture.hpp"
#include "pc/dos/error_codes.hpp"

namespace dosfiles {
namespace {

class DuplicateHandles : public DosFiles {
 protected:
  pc::Regs duplicate(uint16_t handle) {
    pc::Regs r;
    r.ax = 0x4500;
    r.bx = handle;
    files.duplicateHandle(r, kPsp);
    return r;
  }
  // 46h takes the handle to copy in BX and the handle number that is to become the copy in CX.
  pc::Regs forceDuplicate(uint16_t handle, uint16_t target) {
    pc::Regs r;
    r.ax = 0x4600;
    r.bx = handle;
    r.cx = target;
    files.forceDuplicateHandle(r, kPsp);
    return r;
  }
};

TEST_F(DuplicateHandles, BothHandlesShareThePositionAndTheFileStaysOpenUntilBothClose) {
  // Handles 0 to 4 are the standard devices, so the file gets 5 and its copy 6. The second and
  // third writes go through the copy and continue where the first ended, which shows one shared
  // position.
  uint16_t h = create("C:\\LOG.TXT").ax;
  write(h, "ab");
  pc::Regs copy = duplicate(h);
  ASSERT_FALSE(copy.carry);
  EXPECT_EQ(copy.ax, h + 1);  // the lowest free handle
  write(copy.ax, "cd");
  EXPECT_FALSE(close(h).carry);
  // Two handles on one file count as one open file, and it still counts after the first of them
  // closes.
  EXPECT_EQ(files.openFiles(), 1);
  write(copy.ax, "ef");
  EXPECT_EQ(hostRead("LOG.TXT"), "abcdef");
  EXPECT_FALSE(close(copy.ax).carry);
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_EQ(close(copy.ax).ax, pc::kInvalidHandle);
}

TEST_F(DuplicateHandles, StandardOutputIsRedirectedIntoAFileAndBack) {
  uint16_t file = create("C:\\OUT.TXT").ax;
  // A second handle keeps the console device open while handle 1 points to the file; without it
  // there would be nothing to copy back.
  uint16_t savedOutput = duplicate(1).ax;
  EXPECT_FALSE(forceDuplicate(file, 1).carry);
  write(1, "into the file");
  EXPECT_EQ(screen, "");
  EXPECT_FALSE(forceDuplicate(savedOutput, 1).carry);
  EXPECT_EQ(files.openFiles(), 1);  // the file lost handle 1 and keeps its own
  close(savedOutput);
  close(file);
  write(1, "on screen");
  EXPECT_EQ(screen, "on screen");
  EXPECT_EQ(hostRead("OUT.TXT"), "into the file");
}

TEST_F(DuplicateHandles, ForcingAHandleClosesTheFileItHad) {
  uint16_t first = create("C:\\A.TXT").ax;
  uint16_t second = create("C:\\B.TXT").ax;
  // The second file had only this handle, so it closes when the handle is replaced, and one open
  // file is left.
  EXPECT_FALSE(forceDuplicate(first, second).carry);
  EXPECT_EQ(files.openFiles(), 1);
  write(second, "to a");
  EXPECT_EQ(hostRead("A.TXT"), "to a");
  EXPECT_FALSE(forceDuplicate(first, first).carry);  // onto itself: nothing changes
  write(first, "!");
  EXPECT_EQ(hostRead("A.TXT"), "to a!");
}

TEST_F(DuplicateHandles, Failures) {
  uint16_t h = create("C:\\F.TXT").ax;
  // Fills the handle table: the file has handle 5, the copies take 6 to 19, and the next duplicate
  // fails and ends the loop.
  while (!duplicate(h).carry) {
  }
  struct Case {
    const char* what;
    pc::Regs result;
    uint16_t error;
  };
  // The table must be full already for the first case. Handle 20 is the first number beyond the 20
  // entries, so it is refused both as source and as target.
  for (const Case& c : {Case{"no free handle", duplicate(h), pc::kTooManyOpenFiles},
                        Case{"45h on a closed handle", duplicate(20), pc::kInvalidHandle},
                        Case{"46h from a closed handle", forceDuplicate(200, 1), pc::kInvalidHandle},
                        Case{"46h onto handle 20", forceDuplicate(h, 20), pc::kInvalidHandle}}) {
    EXPECT_TRUE(c.result.carry) << c.what;
    EXPECT_EQ(c.result.ax, c.error) << c.what;
  }
}

}  // namespace
}  // namespace dosfiles
