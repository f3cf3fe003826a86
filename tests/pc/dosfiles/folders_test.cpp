// Folders: make (39h), remove (3Ah) and change (3Bh) with a current folder
// per drive that relative names start at; none of them reaches outside a
// drive or changes a read-only one. The file time (57h) and the IOCTL
// questions programs ask (44h).
#include <sys/stat.h>

#include <functional>
#include <set>
#include <tuple>

#include "dos_files_fixture.hpp"
#include "pc/dos/resolve_beneath.hpp"

namespace dosfiles {
namespace {

// Drive C: is root/drive, T: root/programs read-only, and root/outside what
// no call may reach: C:\OUTDIR links to it.
class Folders : public DosFiles {
 public:
  // Puts the function number in AH and runs the matching call; any other number would return the
  // registers without calling anything.
  pc::Regs call(uint8_t function, const std::string& name) {
    pc::Regs r = named(name, static_cast<uint16_t>(function << 8));
    if (function == 0x39) files.makeFolder(r, kPsp);
    if (function == 0x3A) files.removeFolder(r, kPsp);
    if (function == 0x3B) files.changeFolder(r, kPsp);
    return r;
  }
  bool hostHas(const std::string& relative) const {
    struct stat st {};
    // lstat looks at the link itself, so a link counts as present wherever it points, and a test
    // can tell that the link was not removed.
    return ::lstat((root / relative).c_str(), &st) == 0;
  }
  std::set<std::string> outsideState() const {
    std::set<std::string> names;
    // The iterator does not follow links to folders by default. Only paths are collected, so this
    // notices entries made or removed, not changed contents.
    for (const auto& entry : fs::recursive_directory_iterator(root / "outside")) names.insert(entry.path().string());
    return names;
  }

 protected:
  // The base class has already mounted the whole temporary folder as C:. Mounting C: again lower
  // down leaves room beside the drive for things that no DOS name may reach.
  Folders() {
    hostWrite("drive/A.TXT", "in the root");
    hostWrite("drive/SUB/F.TXT", "in SUB");
    hostWrite("drive/SUB/DEEP/G.TXT", "in DEEP");
    // Writing the file made SUB/DEEP, and removing it leaves that folder empty, so the table can
    // remove it.
    fs::remove(root / "drive/SUB/DEEP/G.TXT");
    fs::create_directories(root / "drive/EMPTY");
    hostWrite("drive/FULL/X.TXT", "x");
    hostWrite("outside/INNER/SECRET.TXT", "outside the drive");
    // The target is taken from the folder the link is in, so from drive/ it leads to root/outside.
    fs::create_symlink("../outside", root / "drive/OUTDIR");
    fs::create_directories(root / "programs/TSUB");
    files.mount('C', root / "drive");
    files.mount('T', root / "programs", pc::DriveAccess::ReadOnly);
  }
  // The switch belongs to no fixture object, so it is put back here; otherwise a step-by-step case
  // would also decide how later tests resolve names.
  ~Folders() override { pc::resolveStepByStep(false); }
};

// The two ways of resolving a path beneath a drive's folder; each row of the table runs with both
// and must give the same result.
enum class Resolution { Kernel, StepByStep };

// One call and the state it must leave. `what` becomes part of the test's name, so it must be
// unique and made of letters and digits only.
struct FolderCase {
  const char* what;
  const char* before;  // a folder made current first ("" none)
  uint8_t function;    // 39h, 3Ah or 3Bh
  const char* name;
  uint16_t error;      // 0: done
  const char* there;   // a host path (below root) there afterwards, or ""
  const char* gone;    // a host path not there afterwards, or ""
  const char* current; // C:'s current folder afterwards, as 47h gives it
};

class FolderCalls : public Folders, public ::testing::WithParamInterface<std::tuple<FolderCase, Resolution>> {};

TEST_P(FolderCalls, DoWhatDosDoesAndStayInsideTheDrive) {
  const auto& [c, resolution] = GetParam();
  // Must come before the first call, so that the change to `before` is resolved in the chosen way
  // too.
  pc::resolveStepByStep(resolution == Resolution::StepByStep);
  std::set<std::string> outsideBefore = outsideState();
  if (*c.before) {
    ASSERT_FALSE(call(0x3B, c.before).carry);
  }
  pc::Regs r = call(c.function, c.name);
  EXPECT_EQ(r.carry, c.error != 0);
  // AX is compared only after a failure, as it carries an error code only then.
  if (c.error) {
    EXPECT_EQ(r.ax, c.error);
  }
  if (*c.there) {
    EXPECT_TRUE(hostHas(c.there)) << c.there;
  }
  if (*c.gone) {
    EXPECT_FALSE(hostHas(c.gone)) << c.gone;
  }
  // Checked in every case, so a failed change must leave the current folder as it was.
  EXPECT_EQ(files.currentFolder('C'), c.current);
  EXPECT_EQ(outsideState(), outsideBefore);
  EXPECT_TRUE(hostHas("outside/INNER/SECRET.TXT"));
  // Catches a folder made on the read-only drive whatever the call returned; no row may leave one
  // there.
  EXPECT_FALSE(hostHas("programs/NEW"));
}

// The errors are 3 path not found, 5 access denied and 16 for removing the current folder. A link
// out of the drive counts as a missing path, whether it is the last part or on the way. Going
// above the root gives 3 instead of stopping at the root: from SUB, "..\\.." fails and SUB stays
// current. From SUB\DEEP, "..\\NEW" makes SUB\NEW. Removing the root gives 16 while it is the
// current folder and 5 when SUB is.
const FolderCase kFolderCases[] = {
    {"MakePlain", "", 0x39, "C:\\NEW", 0, "drive/NEW", "", ""},
    {"MakeNested", "", 0x39, "C:\\SUB\\DEEP\\NEW", 0, "drive/SUB/DEEP/NEW", "", ""},
    {"MakeInTheCurrentFolder", "C:\\SUB", 0x39, "NEW", 0, "drive/SUB/NEW", "drive/NEW", "SUB"},
    {"MakeInAMissingParent", "", 0x39, "C:\\NONE\\NEW", 3, "", "drive/NONE", ""},
    {"MakeOverAFolder", "", 0x39, "C:\\SUB", 5, "drive/SUB/F.TXT", "", ""},
    {"MakeOverAFile", "", 0x39, "C:\\A.TXT", 5, "drive/A.TXT", "", ""},
    {"MakeThroughOutsideLink", "", 0x39, "C:\\OUTDIR\\NEW", 3, "", "outside/NEW", ""},
    {"MakeOverOutsideLink", "", 0x39, "C:\\OUTDIR", 3, "drive/OUTDIR", "", ""},
    {"MakeOnReadOnlyDrive", "", 0x39, "T:\\NEW", 5, "", "programs/NEW", ""},
    {"MakeUpDotDot", "C:\\SUB\\DEEP", 0x39, "..\\NEW", 0, "drive/SUB/NEW", "", "SUB\\DEEP"},
    {"MakeAboveTheRoot", "", 0x39, "C:\\..\\NEW", 3, "", "NEW", ""},
    {"MakeTheRoot", "", 0x39, "C:\\", 5, "", "", ""},
    {"RemovePlain", "", 0x3A, "C:\\EMPTY", 0, "", "drive/EMPTY", ""},
    {"RemoveNested", "", 0x3A, "C:\\SUB\\DEEP", 0, "drive/SUB", "drive/SUB/DEEP", ""},
    {"RemoveNotEmpty", "", 0x3A, "C:\\FULL", 5, "drive/FULL/X.TXT", "", ""},
    {"RemoveInAMissingParent", "", 0x3A, "C:\\NONE\\X", 3, "", "", ""},
    {"RemoveMissing", "", 0x3A, "C:\\NONE", 3, "", "", ""},
    {"RemoveAFile", "", 0x3A, "C:\\A.TXT", 3, "drive/A.TXT", "", ""},
    {"RemoveOutsideLink", "", 0x3A, "C:\\OUTDIR", 3, "drive/OUTDIR", "", ""},
    {"RemoveThroughOutsideLink", "", 0x3A, "C:\\OUTDIR\\INNER", 3, "outside/INNER", "", ""},
    {"RemoveOnReadOnlyDrive", "", 0x3A, "T:\\TSUB", 5, "programs/TSUB", "", ""},
    {"RemoveTheCurrentFolder", "C:\\EMPTY", 0x3A, "C:\\EMPTY", 16, "drive/EMPTY", "", "EMPTY"},
    {"RemoveUpDotDot", "C:\\SUB\\DEEP", 0x3A, "..\\..\\EMPTY", 0, "", "drive/EMPTY", "SUB\\DEEP"},
    {"RemoveAboveTheRoot", "", 0x3A, "C:\\..\\EMPTY", 3, "drive/EMPTY", "", ""},
    {"RemoveTheRoot", "", 0x3A, "C:\\", 16, "drive/A.TXT", "", ""},
    {"RemoveTheRootFromAFolder", "C:\\SUB", 0x3A, "C:\\", 5, "drive/A.TXT", "", "SUB"},
    {"ChangePlain", "", 0x3B, "C:\\SUB", 0, "", "", "SUB"},
    {"ChangeNested", "", 0x3B, "C:\\SUB\\DEEP", 0, "", "", "SUB\\DEEP"},
    {"ChangeRelative", "C:\\SUB", 0x3B, "DEEP", 0, "", "", "SUB\\DEEP"},
    {"ChangeInLowerCase", "", 0x3B, "c:\\sub\\deep", 0, "", "", "SUB\\DEEP"},
    {"ChangeToAMissingParent", "C:\\SUB", 0x3B, "C:\\NONE\\X", 3, "", "", "SUB"},
    {"ChangeToAFile", "", 0x3B, "C:\\A.TXT", 3, "", "", ""},
    {"ChangeToOutsideLink", "", 0x3B, "C:\\OUTDIR", 3, "", "", ""},
    {"ChangeThroughOutsideLink", "", 0x3B, "C:\\OUTDIR\\INNER", 3, "", "", ""},
    {"ChangeOnReadOnlyDrive", "", 0x3B, "T:\\TSUB", 0, "", "", ""},
    {"ChangeUpDotDot", "C:\\SUB\\DEEP", 0x3B, "..", 0, "", "", "SUB"},
    {"ChangeAboveTheRoot", "C:\\SUB", 0x3B, "..\\..", 3, "", "", "SUB"},
    {"ChangeToTheRoot", "C:\\SUB\\DEEP", 0x3B, "\\", 0, "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, FolderCalls,
                         ::testing::Combine(::testing::ValuesIn(kFolderCases),
                                            ::testing::Values(Resolution::Kernel, Resolution::StepByStep)),
                         [](const auto& info) {
                           // Joins the row's name and the way of resolving, for example
                           // MakePlainKernel and MakePlainStepByStep, so that the names stay
                           // unique.
                           return std::string(std::get<0>(info.param).what) +
                                  (std::get<1>(info.param) == Resolution::Kernel ? "Kernel" : "StepByStep");
                         });

TEST_F(Folders, RelativeNamesStartAtTheirDrivesCurrentFolder) {
  ASSERT_FALSE(call(0x3B, "C:\\SUB").carry);
  // There is no backslash after the drive letter, so the name starts at T:'s current folder, which
  // is still its root.
  ASSERT_FALSE(call(0x3B, "T:TSUB").carry);
  EXPECT_EQ(files.currentFolder('T'), "TSUB");
  EXPECT_EQ(files.currentFolder('C'), "SUB");  // T: has a current folder of its own
  // Six ways to name the same file while SUB is current: from the current folder, through "." and
  // "..", and from the root, each with C: given or taken as the default drive.
  for (const char* name : {"F.TXT", "C:F.TXT", ".\\F.TXT", "..\\SUB\\F.TXT", "\\SUB\\F.TXT", "C:\\SUB\\F.TXT"}) {
    pc::Regs r = open(name, 0);
    ASSERT_FALSE(r.carry) << name;
    read(r.ax, 100);
    close(r.ax);
    EXPECT_EQ(got, "in SUB") << name;
  }
  // A.TXT is in the root only. The relative name looks in SUB, which exists, and so gives error 2
  // (file not found), not 3.
  EXPECT_EQ(open("A.TXT", 0).ax, 2);
  EXPECT_FALSE(open("\\A.TXT", 0).carry);
  EXPECT_FALSE(create("NEW.TXT").carry);
  EXPECT_EQ(hostRead("drive/SUB/NEW.TXT"), "");
}

TEST_F(Folders, ACurrentFolderTheHostTakesAwayLeavesRelativeNamesWithoutAPath) {
  ASSERT_FALSE(call(0x3B, "C:\\SUB\\DEEP").carry);
  fs::remove(root / "drive/SUB/DEEP");
  // The folder itself is missing, so the error is 3 (path not found), not 2. Names from the root
  // do not depend on the current folder and still open.
  EXPECT_EQ(open("X.TXT", 0).ax, 3);
  EXPECT_EQ(create("X.TXT").ax, 3);
  EXPECT_FALSE(open("\\A.TXT", 0).carry);
  ASSERT_FALSE(call(0x3B, "\\").carry);
  EXPECT_EQ(files.currentFolder('C'), "");
}

TEST_F(Folders, ACurrentFolderSwappedForALinkOutsideReachesNothingThere) {
  ASSERT_FALSE(call(0x3B, "C:\\SUB\\DEEP").carry);
  fs::remove(root / "drive/SUB/DEEP");
  // The link replaces DEEP inside drive/SUB, so two steps up lead to the temporary root and from
  // there to outside/.
  fs::create_symlink("../../outside", root / "drive/SUB/DEEP");
  std::set<std::string> outsideBefore = outsideState();
  // INNER/SECRET.TXT does exist behind the link, so following it would open the file. Error 3
  // shows that the current folder is checked again on each use and not only when it is set.
  EXPECT_EQ(open("INNER\\SECRET.TXT", 0).ax, 3);
  EXPECT_EQ(create("INNER\\NEW.TXT").ax, 3);
  EXPECT_EQ(call(0x3A, "INNER").ax, 3);
  EXPECT_EQ(call(0x39, "MADE").ax, 3);
  EXPECT_EQ(outsideState(), outsideBefore);
}

TEST_F(Folders, TheCurrentFolderCannotBeLongerThanDosCanTell) {
  std::string path = "C:";
  for (int i = 0; i < 9; ++i) path += "\\FOLDER" + std::to_string(i);  // 9 x 8 characters
  // Makes the folders from the top down, as 39h needs the parent to exist. The search starts at 3
  // to skip the root's backslash at index 2, and the full path, which ends without a backslash, is
  // made after the loop.
  for (size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1)) {
    ASSERT_FALSE(call(0x39, path.substr(0, end)).carry);
  }
  ASSERT_FALSE(call(0x39, path).carry);
  // Nine parts of 8 characters are 72, or 71 without the leading backslash, which is too long.
  // Eight parts give 64 - 1 = 63, and the zero at the end fills the 64 bytes.
  EXPECT_EQ(call(0x3B, path).ax, 3);
  ASSERT_FALSE(call(0x3B, path.substr(0, path.rfind('\\'))).carry);
  EXPECT_EQ(files.currentFolder('C').size(), 63u);  // the most 47h's 64 bytes hold
}

// ---- 57h ----

pc::Regs fileTime(pc::FileSystem& files, uint16_t handle, uint8_t sub, uint16_t time = 0, uint16_t date = 0) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>(0x5700 | sub);
  r.bx = handle;
  r.cx = time;
  r.dx = date;
  files.fileTime(r, kPsp);
  return r;
}

TEST_F(Folders, FileTimeIsTheHostsModificationTimeAndCanBeSet) {
  pc::Regs opened = open("C:\\A.TXT", 2);
  // DOS packs the time as hour, minute and seconds halved (13:45:30 is 6DAFh) and the date as
  // years since 1980, month and day (4 July 2001 is 2AE4h). The seconds must be even here to come
  // back unchanged.
  constexpr uint16_t kTime = 13 << 11 | 45 << 5 | 30 / 2, kDate = (2001 - 1980) << 9 | 7 << 5 | 4;
  pc::Regs set = fileTime(files, opened.ax, 1, kTime, kDate);
  EXPECT_FALSE(set.carry);
  // This local hides the fixture's string `got` for the rest of the test.
  pc::Regs got = fileTime(files, opened.ax, 0);
  EXPECT_FALSE(got.carry);
  EXPECT_EQ(got.cx, kTime);
  EXPECT_EQ(got.dx, kDate);
  close(opened.ax);
  struct stat st {};
  ASSERT_EQ(::stat((root / "drive/A.TXT").c_str(), &st), 0);
  std::tm local{};
  time_t seconds = st.st_mtime;
  // The DOS time has no zone and is taken as local time, so the host's time is converted the same
  // way before it is compared.
  localtime_r(&seconds, &local);
  EXPECT_EQ(local.tm_year + 1900, 2001);
  EXPECT_EQ(local.tm_hour, 13);
  EXPECT_EQ(local.tm_sec, 30);
}

TEST_F(Folders, FileTimeIsNotSetWhereTheFileCannotBeWritten) {
  hostWrite("programs/P.EXE", "program");
  struct Case {
    const char* what;
    const char* name;
    uint8_t access;
    uint16_t error;
  };
  // Both opens succeed, even the one for read and write on the read-only drive; the refusal comes
  // only when the time is set.
  for (Case c : {Case{"read-only drive", "T:\\P.EXE", 2, 5}, Case{"opened for reading", "C:\\A.TXT", 0, 5}}) {
    pc::Regs opened = open(c.name, c.access);
    ASSERT_FALSE(opened.carry) << c.what;
    struct stat before {};
    ::stat((root / (c.name[0] == 'T' ? "programs/P.EXE" : "drive/A.TXT")).c_str(), &before);
    // The date asked for is 1 January 2001, far from that of the files just made, so a change
    // would show in the host's time.
    pc::Regs r = fileTime(files, opened.ax, 1, 0, (2001 - 1980) << 9 | 1 << 5 | 1);
    EXPECT_TRUE(r.carry) << c.what;
    EXPECT_EQ(r.ax, c.error) << c.what;
    struct stat after {};
    ::stat((root / (c.name[0] == 'T' ? "programs/P.EXE" : "drive/A.TXT")).c_str(), &after);
    EXPECT_EQ(after.st_mtime, before.st_mtime) << c.what;
    close(opened.ax);
  }
  // Handle 19 is within the table but not open, which gives error 6. Subfunction 2 gives error 1
  // even though handle 0 is open.
  EXPECT_EQ(fileTime(files, 19, 0).ax, 6);
  EXPECT_EQ(fileTime(files, 0, 2).ax, 1);
}

// ---- 44h ----

pc::Regs ioctl(pc::FileSystem& files, uint8_t sub, uint16_t bx, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>(0x4400 | sub);
  r.bx = bx;
  r.dx = dx;
  files.ioctl(r, kPsp);
  return r;
}

TEST_F(Folders, IoctlStatusOfFilesAndDevices) {
  pc::Regs opened = open("C:\\A.TXT", 0);
  // FFh means ready and 00h not ready. A file is ready for input until its position reaches the
  // end, while NUL has no input to give but takes output.
  EXPECT_EQ(ioctl(files, 0x06, opened.ax).al(), 0xFF);
  seek(opened.ax, 2, 0);
  EXPECT_EQ(ioctl(files, 0x06, opened.ax).al(), 0x00);  // at its end
  EXPECT_EQ(ioctl(files, 0x07, opened.ax).al(), 0xFF);
  pc::Regs nul = open("NUL", 2);
  EXPECT_EQ(ioctl(files, 0x06, nul.ax).al(), 0x00);
  EXPECT_EQ(ioctl(files, 0x07, nul.ax).al(), 0xFF);
  EXPECT_EQ(ioctl(files, 0x06, 19).ax, 6);
}

TEST_F(Folders, IoctlSetsADevicesBinaryModeAndRefusesFiles) {
  pc::Regs info = ioctl(files, 0x00, 1);
  EXPECT_EQ(info.dx & 0x20, 0);
  // Bit 5 is the binary mode. The device word read back has bits in DH too, and setting it demands
  // DH = 0, hence the mask.
  EXPECT_FALSE(ioctl(files, 0x01, 1, static_cast<uint16_t>((info.dx | 0x20) & 0xFF)).carry);
  EXPECT_EQ(ioctl(files, 0x00, 1).dx, info.dx | 0x20);
  pc::Regs opened = open("C:\\A.TXT", 0);
  pc::Regs onFile = ioctl(files, 0x01, opened.ax, 0x0020);
  EXPECT_TRUE(onFile.carry);
  EXPECT_EQ(onFile.ax, 1);
  EXPECT_EQ(ioctl(files, 0x01, 1, 0x01A0).ax, 1);  // DH not 0
}

TEST_F(Folders, IoctlDrivesAreFixedWithOneLetter) {
  struct Case {
    uint8_t sub;
    uint8_t drive;
    bool carry;
    uint16_t ax;
  };
  // Drives 3 and 20 are C: and T:, which are mounted; 17 is Q:, which is not, and 27 lies beyond
  // Z:, so both give error 15. For 08h, AX = 1 means a fixed disk. For 0Eh, AL = 0 means that the
  // drive has only one letter. 09h gives its answer in DX and AX comes back as it went in.
  // Subfunctions 02h and 0Dh are refused with error 1.
  for (Case c : {Case{0x08, 0, false, 1}, Case{0x08, 3, false, 1}, Case{0x08, 20, false, 1}, Case{0x08, 17, true, 15},
                 Case{0x08, 27, true, 15}, Case{0x0E, 3, false, 0x4400}, Case{0x0E, 17, true, 15},
                 Case{0x09, 3, false, 0x4409}, Case{0x09, 17, true, 15}, Case{0x02, 3, true, 1},
                 Case{0x0D, 3, true, 1}}) {
    pc::Regs r = ioctl(files, c.sub, c.drive);
    EXPECT_EQ(r.carry, c.carry) << int(c.sub) << " " << int(c.drive);
    EXPECT_EQ(r.ax, c.ax) << int(c.sub) << " " << int(c.drive);
  }
  EXPECT_EQ(ioctl(files, 0x09, 0).dx, 0x0802);  // bit 12 clear: not a network drive
}

}  // namespace
}  // namespace dosfiles
