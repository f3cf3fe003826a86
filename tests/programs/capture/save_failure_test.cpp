// A save that fails: the error recorded in lastError, nothing shown, the
// screen and cursor given back, and no partial file left behind.
#include "tests/programs/capture/capture_fixture.hpp"

namespace capture_test {
namespace {

class SaveFailureTest : public CaptureTest {
 protected:
  SaveFailureTest() { Install(); }

  // Checks what a failed save must leave as it was. No critical error may reach the DOS prompt,
  // which would write over the foreground's screen, and no file handle may stay open.
  void ExpectNothingSavedOrShown(const ForegroundView& view) {
    EXPECT_EQ(view.typed, "x");
    EXPECT_EQ(view.screen.cells, DrawnCells());
    EXPECT_EQ(view.screen.cursorRow, kDrawnCursorRow);
    EXPECT_EQ(view.screen.cursorColumn, kDrawnCursorColumn);
    EXPECT_EQ(view.screen.cursorShape, kDrawnCursorShape);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(machine->dos().takeStandardOutput(), "");
    EXPECT_EQ(machine->dos().criticalPrompts(), 0u);
    EXPECT_EQ(machine->dos().openFiles(), 0);
  }

  ForegroundView SaveMain() { return RunForeground(R"(C-PrtSc "MAIN" Enter x)"); }
};

TEST_F(SaveFailureTest, WriteProtectedDriveRecordsTheCriticalError) {
  machine->dos().setDriveState('C', pc::DriveState::WriteProtected);
  ExpectNothingSavedOrShown(SaveMain());
  // Critical errors are recorded as 71 whatever their cause: a protected drive, one that is not
  // ready and a write fault give the same value.
  EXPECT_EQ(ResidentLastError(), 71);
}

TEST_F(SaveFailureTest, DriveNotReadyRecordsTheCriticalError) {
  machine->dos().setDriveState('C', pc::DriveState::NotReady);
  ExpectNothingSavedOrShown(SaveMain());
  // The probe runs as C:\PROBE.EXE, so the drive is ready again before it starts. The checks above
  // read the host folder directly.
  machine->dos().setDriveState('C', pc::DriveState::Ready);
  EXPECT_EQ(ResidentLastError(), 71);
}

// DOS reports a full disk as a short count: here the cells go only in part.
TEST_F(SaveFailureTest, AFullDiskRecordsAShortWriteAndLeavesNoPartialFile) {
  // Shortens only the write of all 4000 cell bytes; the 7 header bytes pass unchanged. DOS then
  // reports 1000 bytes written without an error, so the save has to compare counts. The hook
  // depends on the cells going out in a single call.
  HookDosOnTop([](pc::Regs& r) {
    if (r.ah() == 0x40 && r.cx == 4000) r.cx = 1000;
    return false;
  });
  ExpectNothingSavedOrShown(SaveMain());
  EXPECT_EQ(ResidentLastError(), 61);
}

TEST_F(SaveFailureTest, AFullDirectoryRecordsTheDosError) {
  machine->dos().injectFault({'C', "", pc::FileOp::Create, 5});  // access denied
  ExpectNothingSavedOrShown(SaveMain());
  EXPECT_EQ(ResidentLastError(), 75);
}

TEST_F(SaveFailureTest, AFailingWriteLeavesNoPartialFile) {
  // Here the create succeeds and the write fails, so the save has a file to clear away, unlike
  // after a failed create.
  machine->dos().injectFault({'C', "", pc::FileOp::Write, 5});
  ExpectNothingSavedOrShown(SaveMain());
  EXPECT_EQ(ResidentLastError(), 75);
}

TEST_F(SaveFailureTest, AWriteFaultRaisedAsACriticalErrorLeavesNoPartialFile) {
  pc::Fault fault{'C', "", pc::FileOp::Write, 0};
  // With critical set, the fault arrives as a critical error and is recorded as 71, not as the 75
  // of an ordinary write error.
  fault.critical = 10;  // write fault
  machine->dos().injectFault(fault);
  ExpectNothingSavedOrShown(SaveMain());
  EXPECT_EQ(ResidentLastError(), 71);
}

// The older file must survive until the new data is written, so a save may not truncate it first.
// The count of 1 shows that no second file is left beside it.
TEST_F(SaveFailureTest, AFailedSaveKeepsAnOlderFileOfTheName) {
  SaveMain();
  const auto older = FileBytes("MAIN.BLD");
  machine->dos().injectFault({'C', "", pc::FileOp::Write, 5});
  RunForeground(R"(C-PrtSc "MAIN" Enter x)");
  EXPECT_EQ(ResidentLastError(), 75);
  EXPECT_EQ(FileBytes("MAIN.BLD"), older);
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(SaveFailureTest, AnInvalidNameRecordsTheDosError) {
  ExpectNothingSavedOrShown(RunForeground(R"(C-PrtSc "NOWHERE\\MAIN" Enter x)"));
  EXPECT_EQ(ResidentLastError(), 76);  // path not found
}

// The failed save must leave the resident copy able to pop up and save once the drive accepts
// writes.
TEST_F(SaveFailureTest, TheNextSaveWorksAgain) {
  machine->dos().setDriveState('C', pc::DriveState::WriteProtected);
  SaveMain();
  machine->dos().setDriveState('C', pc::DriveState::Ready);
  SaveMain();
  EXPECT_EQ(FileBytes("MAIN.BLD"), ExpectedImage(0xB800));
}

}  // namespace
}  // namespace capture_test
