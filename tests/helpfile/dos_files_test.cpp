// The file operations on the emulated DOS: the error table, critical errors
// answered without a prompt, and the guarded handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "helpfile/file_errors.hpp"
#include "tests/helpfile/dos_machine.hpp"

namespace {

using helpfile::DosFiles;
using txtest::DosMachine;

// Byte i holds i mod 256, so the expected content at an offset can be worked out: offset 300 holds
// 44.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  return bytes;
}

struct ErrorCase {
  uint16_t dosError;
  int16_t number;
};

class DosErrorTable : public testing::TestWithParam<ErrorCase> {};

// The fault makes DOS itself fail the open with the given code, so the test covers the whole path
// from the DOS call to the recorded number, and the handle of -1 that goes with a failure.
TEST_P(DosErrorTable, AFailedOpenRecordsTheTablesNumber) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", Counting(10));
  pc.dos().injectFault({.drive = 0, .name = "HELP.HLP", .op = pc::FileOp::Open, .error = GetParam().dosError});
  int16_t error = 0, handle = 0;
  pc.run([&](DosFiles& files) { handle = files.open("HELP.HLP", error); });
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(error, GetParam().number) << "DOS error " << GetParam().dosError;
}

// Several DOS codes share one number, such as 2 and 18, which both give 53. Codes without a number
// of their own fall to 127, and the gaps in the list are simply not tried.
INSTANTIATE_TEST_SUITE_P(
    Codes, DosErrorTable,
    testing::Values(ErrorCase{1, 127}, ErrorCase{2, 53}, ErrorCase{3, 76}, ErrorCase{4, 78}, ErrorCase{5, 75},
                    ErrorCase{6, 52}, ErrorCase{7, 127}, ErrorCase{8, 127}, ErrorCase{9, 127}, ErrorCase{10, 127},
                    ErrorCase{11, 127}, ErrorCase{12, 127}, ErrorCase{13, 127}, ErrorCase{14, 127},
                    ErrorCase{15, 77}, ErrorCase{16, 75}, ErrorCase{17, 74}, ErrorCase{18, 53}, ErrorCase{23, 62},
                    ErrorCase{32, 87}, ErrorCase{33, 127}, ErrorCase{34, 127}, ErrorCase{83, 127}));

// These go straight to the mapping functions, since the k constants stand for conditions found by
// the file operations themselves. Critical code 13 is one past the last code tried in the
// CriticalErrors table below, and gives the catch-all 127.
TEST(ErrorTable, ConditionsTheOperationsDetect) {
  EXPECT_EQ(helpfile::FileErrorNumber(0), 0);
  EXPECT_EQ(helpfile::FileErrorNumber(helpfile::kBadFileName), 64);
  EXPECT_EQ(helpfile::FileErrorNumber(helpfile::kShortRead), 62);
  EXPECT_EQ(helpfile::FileErrorNumber(helpfile::kZeroRead), 83);
  EXPECT_EQ(helpfile::FileErrorNumber(helpfile::kLockViolation), 85);
  EXPECT_EQ(helpfile::FileErrorNumber(helpfile::kSharingViolation), 86);
  EXPECT_EQ(helpfile::FileErrorNumber(0xFFFF), 127);
  EXPECT_EQ(helpfile::CriticalErrorNumber(13), 127);
  EXPECT_EQ(helpfile::CriticalErrorNumber(0x80), 127);
}

struct DeniedCase {
  uint8_t dosMajor;
  uint16_t extendedError;
  int16_t number;
};

class DeniedAccess : public testing::TestWithParam<DeniedCase> {};

// Error 5 alone gives 75. With major version 3 or 5, extended error 32 turns it into 86 and 33
// into 85, while 5 or 0 leave it at 75. Version 2 stays at 75 even with 32 set, because the
// extended error is not consulted there.
TEST_P(DeniedAccess, IsRefinedByTheExtendedErrorFromDos3On) {
  pc::MachineConfig config;
  config.dosMajor = GetParam().dosMajor;
  DosMachine pc(config);
  pc.folder.write("HELP.HLP", Counting(10));
  pc.dos().injectFault({.name = "HELP.HLP", .op = pc::FileOp::Open, .error = 5, .extendedError = GetParam().extendedError});
  int16_t error = 0;
  pc.run([&](DosFiles& files) { files.open("HELP.HLP", error); });
  EXPECT_EQ(error, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Versions, DeniedAccess,
                         testing::Values(DeniedCase{5, 32, 86}, DeniedCase{5, 33, 85}, DeniedCase{3, 32, 86},
                                         DeniedCase{5, 5, 75}, DeniedCase{5, 0, 75}, DeniedCase{2, 32, 75}));

struct CriticalCase {
  int code;
  int16_t number;
};

class CriticalErrors : public testing::TestWithParam<CriticalCase> {};

// Starts from -7, a value no operation here is expected to record, so that the 0 from the open
// proves the error was written. The fault is tied to reads, so the open succeeds and only the read
// meets the critical error.
TEST_P(CriticalErrors, AreAnsweredIgnoreAndRecordedWithoutAPrompt) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", Counting(100));
  pc::FarPtr before = pc.machine->vector(0x24);
  int16_t openError = -7, readError = -7;
  bool handlerGone = false;
  // The filler shows that a read ended by a critical error leaves the caller's buffer as it was.
  std::vector<uint8_t> into(10, 0xEE);
  pc.run([&](DosFiles& files) {
    int16_t handle = files.open("HELP.HLP", openError);
    pc.dos().injectFault({.name = "HELP.HLP", .op = pc::FileOp::Read, .critical = GetParam().code});
    files.read(handle, into, readError);
    // Asked while the program is still running, so it shows that the handler goes away with the
    // operation and not merely when the program ends.
    handlerGone = !pc.machine->hasCodeAt(pc.area.criticalHandler);
    int16_t ignored = 0;
    files.close(handle, ignored);
  });
  EXPECT_EQ(openError, 0);
  EXPECT_EQ(readError, GetParam().number) << "critical error " << GetParam().code;
  EXPECT_EQ(pc.dos().criticalPrompts(), 0u);
  EXPECT_EQ(pc.machine->vector(0x24), before);
  EXPECT_TRUE(handlerGone);
  EXPECT_EQ(into, std::vector<uint8_t>(10, 0xEE));
}

// Codes 3 to 6, 8, 11 and 12 share the number 57; the others each have their own.
INSTANTIATE_TEST_SUITE_P(Codes, CriticalErrors,
                         testing::Values(CriticalCase{0, 70}, CriticalCase{1, 68}, CriticalCase{2, 71},
                                         CriticalCase{3, 57}, CriticalCase{4, 57}, CriticalCase{5, 57},
                                         CriticalCase{6, 57}, CriticalCase{7, 72}, CriticalCase{8, 57},
                                         CriticalCase{9, 27}, CriticalCase{10, 25}, CriticalCase{11, 57},
                                         CriticalCase{12, 57}));

// Critical code 2 would give 71, as in the table above; the extended error 32 takes precedence and
// makes it 86.
TEST(CriticalErrors, ASharingViolationNamedByTheExtendedErrorGives86) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", Counting(10));
  pc.dos().injectFault({.name = "HELP.HLP", .op = pc::FileOp::Open, .extendedError = 32, .critical = 2});
  int16_t error = 0;
  pc.run([&](DosFiles& files) { files.open("HELP.HLP", error); });
  EXPECT_EQ(error, 86);
  EXPECT_EQ(pc.dos().criticalPrompts(), 0u);
}

// Here the drive's state causes the error instead of an injected fault, and the result is the same
// 71 as for critical code 2.
TEST(CriticalErrors, ADriveThatIsNotReadyGives71WithoutAPrompt) {
  DosMachine pc;
  txtest::HostFolder floppy;
  floppy.write("HELP.HLP", Counting(10));
  floppy.mountOn(*pc.machine, 'A');
  pc.dos().setDriveState('A', pc::DriveState::NotReady);
  int16_t error = 0, handle = 0;
  pc.run([&](DosFiles& files) { handle = files.open("A:\\HELP.HLP", error); });
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(error, 71);
  EXPECT_EQ(pc.dos().criticalPrompts(), 0u);
}

// One handle goes through the operations in order, and the error is noted after each except the
// second seek. The seven entries are therefore open, read, seek, length, one-byte read, short read
// and close.
TEST(FileOperations, ReadSeekAndLengthOnARealFile) {
  DosMachine pc;
  pc.folder.write("DATA.BIN", Counting(2000));
  int16_t error = -7;
  std::vector<int16_t> errors;
  std::vector<uint8_t> all(2000), one(1), tail(10, 0xEE);
  uint32_t length = 0;
  uint16_t got = 0;
  pc.run([&](DosFiles& files) {
    // The lower-case name must find DATA.BIN, as DOS names ignore case.
    int16_t handle = files.open("data.bin", error);
    errors.push_back(error);
    files.read(handle, all, error);  // more than the transfer area holds
    errors.push_back(error);
    files.seek(handle, 300, error);
    errors.push_back(error);
    length = files.length(handle, error);
    errors.push_back(error);
    // Finding the length must not move the file position. The byte read here is 300 mod 256, which
    // is 44; a position left at the end would give a short read instead.
    files.read(handle, one, error);  // still at 300
    errors.push_back(error);
    files.seek(handle, 1995, error);
    // Only 2000 - 1995 = 5 bytes remain for a request of 10. The call returns 5 and records 62,
    // and the last five bytes of the buffer keep their filler.
    got = files.read(handle, tail, error);
    errors.push_back(error);
    files.close(handle, error);
    errors.push_back(error);
  });
  EXPECT_EQ(errors, (std::vector<int16_t>{0, 0, 0, 0, 0, 62, 0}));
  EXPECT_EQ(all, Counting(2000));
  EXPECT_EQ(length, 2000u);
  EXPECT_EQ(one[0], 300 % 256);
  EXPECT_EQ(got, 5);
  EXPECT_EQ(tail, (std::vector<uint8_t>{1995 % 256, 1996 % 256, 1997 % 256, 1998 % 256, 1999 % 256, 0xEE, 0xEE,
                                        0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(pc.dos().openFiles(), 0);
}

// The eight results are one seek and one length on handle 0, five closes of the device handles 0
// to 4, all 52, and then 83 for the empty read.
TEST(FileOperations, GuardedHandlesAndEmptyReadsNeverReachDos) {
  DosMachine pc;
  std::vector<int16_t> errors;
  uint64_t dosCalls = 0;
  pc.run([&](DosFiles& files) {
    int16_t error = 0;
    std::vector<uint8_t> none;
    // Counted from inside the program, so that the DOS calls made to start it do not enter the
    // difference.
    uint64_t before = pc.machine->interruptsRaised(0x21);
    files.seek(0, 10, error);
    errors.push_back(error);
    files.length(0, error);
    errors.push_back(error);
    for (int16_t device = 0; device <= 4; ++device) {
      files.close(device, error);
      errors.push_back(error);
    }
    // Handle 5 was never opened, yet the result is 83 and not 52: the zero length is noticed
    // before the handle matters.
    files.read(5, none, error);
    errors.push_back(error);
    dosCalls = pc.machine->interruptsRaised(0x21) - before;
  });
  EXPECT_EQ(errors, (std::vector<int16_t>{52, 52, 52, 52, 52, 52, 52, 83}));
  EXPECT_EQ(dosCalls, 0u);
}

// Handle 9 lies above the device handles 0 to 4 of the test before, and gives the same number as
// DOS error 6, invalid handle, in the table.
TEST(FileOperations, ClosingAHandleThatIsNotOpenGives52) {
  DosMachine pc;
  int16_t error = 0;
  pc.run([&](DosFiles& files) { files.close(9, error); });
  EXPECT_EQ(error, 52);
}

TEST(FileOperations, NamesThatAreEmptyOrLongerThan64AreRefusedWithoutAskingDos) {
  DosMachine pc;
  // Error 3 maps to 76, which marks a name that did reach DOS; 64 marks one refused beforehand.
  pc.dos().injectFault({.name = "", .op = pc::FileOp::Open, .error = 3});  // the first open DOS sees
  std::vector<int16_t> errors;
  pc.run([&](DosFiles& files) {
    int16_t error = 0;
    // The drive prefix is 3 characters and the extension 4, so 58 letters make 65, one too many,
    // and 57 make exactly the 64 allowed.
    for (std::string name : {std::string(), "C:\\" + std::string(58, 'A') + ".HLP", "C:\\" + std::string(57, 'A') + ".HLP"}) {
      files.open(name, error);
      errors.push_back(error);
    }
  });
  EXPECT_EQ(errors, (std::vector<int16_t>{64, 64, 76}));  // 65 characters, then 64 are tried
}

// The denial on a file that can still be read shows that open asks for write access as well; 75 is
// the number for DOS error 5, access denied.
TEST(FileOperations, AReadOnlyFileIsDeniedForReadingAndWriting) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", Counting(10));
  std::filesystem::permissions(pc.folder.path() / "HELP.HLP", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
  int16_t error = 0, handle = 0;
  pc.run([&](DosFiles& files) { handle = files.open("HELP.HLP", error); });
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(error, 75);
}

}  // namespace
