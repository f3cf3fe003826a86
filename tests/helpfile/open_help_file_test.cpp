// Opening help files and bound programs on the emulated DOS: what the caller
// gets back in the handle, the error code, the file type and the header.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "helpfile/little_endian.hpp"
#include "helpfile/open_help_file.hpp"
#include "tests/helpfile/dos_machine.hpp"
#include "tests/support/help_book.hpp"

namespace {

using helpfile::FileHeader;
using txtest::DosMachine;

// Builds help files and bound programs as byte vectors, writes them to the host folder behind an
// emulated drive and opens them with TxOpenHelpFile from a program running in the machine. Open
// carries what the call gave back out of that program in an Opened and closes the file, so the
// tests compare plain values afterwards. A table of cases covers the error code and the file type;
// the single tests after it cover the header buffer, path and drive errors, and the order of the
// checks.
txtest::HelpBook FiveScreens() {
  txtest::HelpBook book;
  for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) book.screens.push_back({.name = name, .text = {name}});
  return book;
}

std::vector<uint8_t> ViewerProgram() {
  std::vector<uint8_t> program(700);
  // The pattern has to stay clear of both signatures: byte 48, where a header keeps its magic 0xFC
  // 0xFD, is 48 * 7 + 1 = 337, stored as 0x51, and byte 648, where a 52-byte trailer would start,
  // is 0xB9 and not 0xFB.
  for (size_t k = 0; k < program.size(); ++k) program[k] = static_cast<uint8_t>(k * 7 + 1);
  return program;
}

std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}

struct Opened {
  int16_t handle = 0;
  int16_t erFlag = 0;
  int16_t fileType = -9;
  std::array<uint8_t, FileHeader::kSize> header{};
  int openFiles = 0;
};

// Opens the file in a program, the header buffer starting as 0xEE bytes.
Opened Open(DosMachine& pc, const std::string& name, int16_t screen) {
  Opened o;
  o.header.fill(0xEE);
  pc.run([&](helpfile::DosFiles& files) {
    // The argument carries the screen number in and the file type out, so asking for screen 5 of a
    // stand-alone file comes back as 0.
    o.fileType = screen;
    helpfile::TxOpenHelpFile(files, name, o.handle, o.erFlag, o.fileType, o.header);
    o.openFiles = pc.dos().openFiles();
    int16_t ignored = 0;
    // The handle decides, not erFlag: after -1 or -2 the file can still be open. The separate
    // error variable keeps the close from overwriting the outcome under test.
    if (o.handle != -1) files.close(o.handle, ignored);
  });
  return o;
}

struct OpenCase {
  const char* what;
  std::optional<std::vector<uint8_t>> file;  // none: no such file
  int16_t screen;
  int16_t erFlag;
  int16_t fileType;
};

class OpenHelpFile : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenHelpFile, ReportsTheOutcomeInOneCode) {
  const OpenCase& c = GetParam();
  DosMachine pc;
  if (c.file) pc.folder.write("HELP.HLP", *c.file);
  Opened o = Open(pc, "C:\\HELP.HLP", c.screen);
  EXPECT_EQ(o.erFlag, c.erFlag) << c.what;
  EXPECT_EQ(o.fileType, c.fileType) << c.what;
  EXPECT_EQ(o.handle == -1, !c.file) << c.what;
  EXPECT_EQ(o.openFiles, c.file ? 1 : 0) << c.what << ": the file stays open for the caller";
}

const std::vector<uint8_t> kFive = txtest::HelpFileBytes(FiveScreens());
const std::vector<uint8_t> kBoundFive = txtest::BoundProgramBytes(ViewerProgram(), FiveScreens());

// The cases fix which error wins. A screen below 1 gives -2 even for a missing file, whereas a
// screen above the count can be judged only from a valid header, so screen 6 gives 53 for a
// missing file and -1 for one that is no help file.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenHelpFile,
    testing::Values(OpenCase{"stand-alone file", kFive, 1, 0, 0},
                    OpenCase{"bound program", kBoundFive, 1, 0, 1},
                    OpenCase{"last screen", kFive, 5, 0, 0},
                    OpenCase{"screen above the count", kFive, 6, -2, 0},
                    OpenCase{"screen 0", kFive, 0, -2, 0},
                    OpenCase{"negative screen", kFive, -3, -2, 0},
                    OpenCase{"bound, screen above the count", kBoundFive, 6, -2, 1},
                    OpenCase{"viewer program without bound data", ViewerProgram(), 1, -1, 0},
                    OpenCase{"not a help file, screen above its count", ViewerProgram(), 6, -1, 0},
                    OpenCase{"not a help file, screen 0", ViewerProgram(), 0, -2, 0},
                    OpenCase{"shorter than 52 bytes", Prefix(kFive, 40), 1, -1, 0},
                    OpenCase{"shorter than 66 bytes, magic included", Prefix(kFive, 60), 1, -1, 0},
                    OpenCase{"empty file", std::vector<uint8_t>{}, 1, -1, 0},
                    OpenCase{"missing file, screen 1", std::nullopt, 1, 53, 0},
                    OpenCase{"missing file, screen 0", std::nullopt, 0, -2, 0},
                    OpenCase{"missing file, screen above any count", std::nullopt, 6, 53, 0}));

TEST(OpenHelpFile, TheHeaderOfABoundProgramIsReadAtItsPosition) {
  DosMachine pc;
  pc.folder.write("TXEXE.EXE", kBoundFive);
  Opened o = Open(pc, "TXEXE.EXE", 1);
  EXPECT_EQ(o.erFlag, 0);
  // The bound data starts right behind the 700 program bytes, and its header is 66 bytes long.
  EXPECT_EQ(std::vector<uint8_t>(o.header.begin(), o.header.end()),
            std::vector<uint8_t>(kBoundFive.begin() + 700, kBoundFive.begin() + 700 + 66));
  EXPECT_EQ(FileHeader::decode(o.header).screenCount, 5);
}

TEST(OpenHelpFile, AHelpFileEndingInTheTrailerSignatureIsTakenForABoundProgram) {
  std::vector<uint8_t> file = kFive;
  std::array<uint8_t, 52> tail{};
  tail[0] = 0xFB;
  tail[1] = 0xFC;  // header position 0
  file.insert(file.end(), tail.begin(), tail.end());
  DosMachine pc;
  pc.folder.write("HELP.HLP", file);
  Opened o = Open(pc, "HELP.HLP", 2);
  EXPECT_EQ(o.erFlag, 0);
  EXPECT_EQ(o.fileType, 1);
}

TEST(OpenHelpFile, AFailedOpenLeavesTheHeaderBufferAlone) {
  DosMachine pc;
  Opened o = Open(pc, "NOWHERE\\HELP.HLP", 1);
  EXPECT_EQ(o.erFlag, 76);
  EXPECT_EQ(o.handle, -1);
  EXPECT_EQ(std::vector<uint8_t>(o.header.begin(), o.header.end()), std::vector<uint8_t>(66, 0xEE));
}

TEST(OpenHelpFile, AShortFileLeavesTheHeaderBufferAlone) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", Prefix(kFive, 60));
  Opened o = Open(pc, "HELP.HLP", 1);
  EXPECT_EQ(o.erFlag, -1);
  // Byte 48 lies within the 60 bytes of the file, yet the buffer still holds its filler: a short
  // header is not copied even in part.
  EXPECT_EQ(o.header[48], 0xEE);
}

TEST(OpenHelpFile, AReadOnlyFileIsDeniedAlthoughItIsOnlyRead) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", kFive);
  // This replaces the whole permission set, which takes the write right away, so it has to follow
  // the writing of the file.
  std::filesystem::permissions(pc.folder.path() / "HELP.HLP", std::filesystem::perms::owner_read);
  Opened o = Open(pc, "HELP.HLP", 1);
  EXPECT_EQ(o.erFlag, 75);
  EXPECT_EQ(o.handle, -1);
}

TEST(OpenHelpFile, ADriveThatIsNotReadyGives71WithoutAPrompt) {
  DosMachine pc;
  txtest::HostFolder floppy;
  floppy.write("HELP.HLP", kFive);
  floppy.mountOn(*pc.machine, 'A');
  pc.dos().setDriveState('A', pc::DriveState::NotReady);
  Opened o = Open(pc, "A:HELP.HLP", 1);
  EXPECT_EQ(o.erFlag, 71);
  EXPECT_EQ(o.handle, -1);
  EXPECT_EQ(pc.dos().criticalPrompts(), 0u);
}

TEST(OpenHelpFile, NameLengthIsCheckedBeforeTheDiskIsAsked) {
  DosMachine pc;
  pc.dos().injectFault({.name = "", .op = pc::FileOp::Open, .error = 4});  // the first open DOS sees
  // 3 + 58 + 4 = 65 characters are one too many and give 64 without using up the injected fault,
  // which then meets the 64-character name.
  EXPECT_EQ(Open(pc, "C:\\" + std::string(58, 'A') + ".HLP", 1).erFlag, 64);
  EXPECT_EQ(Open(pc, "C:\\" + std::string(57, 'A') + ".HLP", 1).erFlag, 78);  // 64 characters: tried
  EXPECT_EQ(Open(pc, "", 1).erFlag, 64);
  EXPECT_EQ(Open(pc, "", 0).erFlag, -2);
}

}  // namespace
