// Critical errors raised through INT 24h for drives that are not ready or
// write-protected and for printers, the handler's answers, and the one-shot
// faults that produce every error a help file's opener must map.
#include <memory>

#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

// Puts a drive or printer into a failing state, or injects a fault, then makes a DOS call and
// checks three things: AX, the calls the critical error handler received, and the extended error
// asked for afterwards. The handler's reply comes from answer, and duringCritical changes the
// world while the handler runs, so both are set before the call under test. A call given up after
// a critical error returns 83, while the cause stays in the extended error, which is 19 plus the
// code in DI unless a fault names its own: DI 2 gives 21.
constexpr uint8_t kDiskReadAh = 0x3E;   // fail, retry, ignore allowed; data area
constexpr uint8_t kDiskWriteAh = 0x3F;  // the same for a write
// In binary 1011 1001: the top bit says the device is not a disk, bits 3 to 5 allow fail, retry
// and ignore, and bit 0 marks a write. Bits 1 and 2, the disk area, stay clear.
constexpr uint8_t kPrinterWriteAh = 0xB9;

class AnswerToNotReady : public DosFiles, public ::testing::WithParamInterface<uint8_t> {};

// Ignore, fail and abort must all end the same way: one call to the handler, error 83 and no
// handle left open.
TEST_P(AnswerToNotReady, FailsTheCallWithError83) {
  hostWrite("help.hlp", "x");
  files.setDriveState('C', pc::DriveState::NotReady);
  answer = GetParam();
  pc::Regs r = open("C:\\HELP.HLP", 2);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 83);
  ASSERT_EQ(criticalCalls.size(), 1u);
  EXPECT_EQ(criticalCalls[0].di, 2);
  EXPECT_EQ(criticalCalls[0].ah, kDiskReadAh);
  EXPECT_EQ(criticalCalls[0].al, 2);  // drive C
  EXPECT_EQ(criticalCalls[0].extendedError, 21);
  pc::Regs e = extended();
  EXPECT_EQ(e.ax, 21);
  EXPECT_EQ(e.ch(), 2);  // block device
  EXPECT_EQ(files.openFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerToNotReady, ::testing::Values(kIgnore, kFail, kAbort));

TEST_F(DosFiles, NotReadyDriveStopsEveryOperationThatGoesToIt) {
  hostWrite("a.txt", "abc");
  // The handle has to be opened while the drive is still ready, or the read and write below would
  // have nothing to work on.
  uint16_t h = open("C:\\A.TXT", 2).ax;
  files.setDriveState('C', pc::DriveState::NotReady);
  EXPECT_EQ(read(h, 1).ax, 83);
  EXPECT_EQ(write(h, "x").ax, 83);
  EXPECT_EQ(create("C:\\B.TXT").ax, 83);
  EXPECT_EQ(remove("C:\\A.TXT").ax, 83);
  EXPECT_EQ(attributes("C:\\A.TXT", 0).ax, 83);
  EXPECT_EQ(rename("C:\\A.TXT", "C:\\B.TXT").ax, 83);
  // One handler call for each of the six operations, in the order made: entry 0 is the read and
  // entry 1 the write.
  ASSERT_EQ(criticalCalls.size(), 6u);
  for (const CriticalCall& c : criticalCalls) EXPECT_EQ(c.di, 2);
  EXPECT_EQ(criticalCalls[0].ah, kDiskReadAh);
  EXPECT_EQ(criticalCalls[1].ah, kDiskWriteAh);
  // Moving the position and closing need no disk: the handle is given back.
  EXPECT_FALSE(seek(h, 0, 1).carry);
  EXPECT_FALSE(close(h).carry);
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_EQ(hostRead("a.txt"), "abc");
}

TEST_F(DosFiles, WriteProtectedDriveRefusesChangesOnly) {
  hostWrite("a.txt", "abc");
  files.setDriveState('c', pc::DriveState::WriteProtected);
  // Opening for reading and writing succeeds on a protected drive; the protection is met only when
  // something is to be changed.
  pc::Regs r = open("C:\\A.TXT", 2);
  ASSERT_FALSE(r.carry);
  read(r.ax, 3);
  EXPECT_EQ(got, "abc");
  EXPECT_TRUE(criticalCalls.empty());

  EXPECT_EQ(write(r.ax, "x").ax, 83);
  // A write of no bytes sets the file's length to the current position in DOS, so it counts as a
  // change too.
  EXPECT_EQ(write(r.ax, "").ax, 83);
  EXPECT_EQ(create("C:\\NEW.TXT").ax, 83);
  EXPECT_EQ(remove("C:\\A.TXT").ax, 83);
  EXPECT_EQ(rename("C:\\A.TXT", "C:\\B.TXT").ax, 83);
  EXPECT_EQ(attributes("C:\\A.TXT", 1, 1).ax, 83);
  ASSERT_EQ(criticalCalls.size(), 6u);
  for (const CriticalCall& c : criticalCalls) {
    EXPECT_EQ(c.di, 0);
    EXPECT_EQ(c.ah, kDiskWriteAh);
  }
  EXPECT_EQ(extended().ax, 19);
  EXPECT_EQ(hostRead("a.txt"), "abc");
  EXPECT_FALSE(fs::exists(root / "NEW.TXT"));
}

TEST_F(DosFiles, RetryAfterTheDriveIsReadySucceeds) {
  hostWrite("a.txt", "abc");
  files.setDriveState('C', pc::DriveState::NotReady);
  answer = kRetry;
  duringCritical = [this] { files.setDriveState('C', pc::DriveState::Ready); };
  pc::Regs r = open("C:\\A.TXT", 0);
  EXPECT_FALSE(r.carry);
  // Handles 0 to 4 are the standard ones, so the first file opened gets 5, also when the open
  // succeeded on a retry.
  EXPECT_EQ(r.ax, 5);
  EXPECT_EQ(criticalCalls.size(), 1u);
}

TEST_F(DosFiles, RetryingForeverGivesUpAsFail) {
  hostWrite("a.txt", "abc");
  files.setDriveState('C', pc::DriveState::NotReady);
  answer = kRetry;
  pc::Regs r = open("C:\\A.TXT", 0);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 83);
  EXPECT_EQ(criticalCalls.size(), 65u);  // the first try and 64 retries
}

TEST_F(DosFiles, PrinterThatIsNotReadyIsACharacterDeviceCriticalError) {
  auto printer = std::make_shared<RecordingPrinter>();
  printer->ready = false;
  files.setPrinter("LPT2", printer);
  // Both opens give a handle although one printer is not ready and the other has no port; the
  // error waits for the first write.
  uint16_t lpt2 = open("LPT2", 1).ax;
  uint16_t lpt3 = open("LPT3", 1).ax;  // no port at all

  pc::Regs refused = write(lpt2, "line\r\n");
  EXPECT_TRUE(refused.carry);
  EXPECT_EQ(refused.ax, 83);
  EXPECT_EQ(write(lpt3, "x").ax, 83);
  ASSERT_EQ(criticalCalls.size(), 2u);
  for (const CriticalCall& c : criticalCalls) {
    EXPECT_EQ(c.di, 2);
    EXPECT_EQ(c.ah, kPrinterWriteAh);
  }
  EXPECT_EQ(extended().ch(), 4);  // a character device

  answer = kRetry;
  duringCritical = [printer] { printer->ready = true; };
  pc::Regs retried = write(lpt2, "line\r\n");
  EXPECT_FALSE(retried.carry);
  EXPECT_EQ(retried.ax, 6);
  // The text appears once: the refused write left nothing behind, and the retry sent the whole
  // line.
  EXPECT_EQ(printer->printed, "line\r\n");
}

// AX and the extended error are kept apart because they can differ: a sharing violation returns 5
// in AX but 32 as the extended error.
struct FaultCase {
  const char* what;
  pc::Fault fault;
  uint16_t ax;
  uint16_t extendedAx;
  uint8_t errorClass;
};

class InjectedOpenFaults : public DosFiles, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedOpenFaults, FailTheNextMatchingOpenOnce) {
  hostWrite("help.hlp", "x");
  files.injectFault(GetParam().fault);
  pc::Regs r = open("C:\\HELP.HLP", 2);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, GetParam().ax);
  pc::Regs e = extended();
  EXPECT_EQ(e.ax, GetParam().extendedAx);
  EXPECT_EQ(e.bh(), GetParam().errorClass);
  // The -1 that ends each fault in the table means no critical error, so the handler is not
  // called.
  EXPECT_TRUE(criticalCalls.empty());
  EXPECT_FALSE(open("C:\\HELP.HLP", 2).carry);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InjectedOpenFaults,
    ::testing::Values(FaultCase{"SharingViolation", {'C', "HELP.HLP", pc::FileOp::Open, 5, 32, -1}, 5, 32, 10},
                      FaultCase{"LockViolation", {0, "HELP.HLP", pc::FileOp::Open, 5, 33, -1}, 5, 33, 10},
                      FaultCase{"TooManyOpenFiles", {0, "", pc::FileOp::Open, 4, 0, -1}, 4, 4, 1},
                      FaultCase{"AccessDenied", {'C', "", pc::FileOp::Open, 5, 0, -1}, 5, 5, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// The first two faults name another drive and another file, so the open passes them. The third
// waits through the open and the seek for a read, fails that one with 6, and is then used up.
TEST_F(DosFiles, FaultsMatchDriveNameAndOperation) {
  hostWrite("a.txt", "abc");
  files.injectFault({'D', "", pc::FileOp::Open, 5, 0, -1});
  files.injectFault({0, "OTHER.TXT", pc::FileOp::Open, 5, 0, -1});
  files.injectFault({0, "A.TXT", pc::FileOp::Read, 6, 0, -1});
  pc::Regs r = open("C:\\A.TXT", 0);
  ASSERT_FALSE(r.carry);
  EXPECT_FALSE(seek(r.ax, 0, 0).carry);
  pc::Regs failed = read(r.ax, 3);
  EXPECT_TRUE(failed.carry);
  EXPECT_EQ(failed.ax, 6);
  read(r.ax, 3);
  EXPECT_EQ(got, "abc");
}

TEST_F(DosFiles, InjectedCriticalErrorReachesTheHandlerWithItsExtendedError) {
  hostWrite("help.hlp", "x");
  // The critical code 12 alone would give 19 + 12 = 31; the fault's own extended error, 32, takes
  // its place.
  files.injectFault({0, "HELP.HLP", pc::FileOp::Open, 0, 32, 12});
  pc::Regs r = open("C:\\HELP.HLP", 2);
  EXPECT_EQ(r.ax, 83);
  ASSERT_EQ(criticalCalls.size(), 1u);
  EXPECT_EQ(criticalCalls[0].di, 12);
  EXPECT_EQ(criticalCalls[0].extendedError, 32);
  EXPECT_EQ(extended().ax, 32);
}

TEST_F(DosFiles, RetryAfterAnInjectedCriticalErrorSucceeds) {
  hostWrite("a.txt", "abc");
  uint16_t h = open("C:\\A.TXT", 0).ax;
  // With no extended error given, 19 + 11 = 30 is reported. The fault is spent by the first try,
  // so the retry reads the file.
  files.injectFault({'C', "A.TXT", pc::FileOp::Read, 0, 0, 11});
  answer = kRetry;
  pc::Regs r = read(h, 3);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(got, "abc");
  ASSERT_EQ(criticalCalls.size(), 1u);
  EXPECT_EQ(criticalCalls[0].di, 11);
  EXPECT_EQ(criticalCalls[0].extendedError, 30);
}

}  // namespace
}  // namespace dosfiles
