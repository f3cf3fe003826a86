// Start-up: the messages of installing, of an installed copy and of removal,
// the ResidentId made of title and path, and help data that is not there.
#include "tests/programs/tsr/tsr_fixture.hpp"

namespace tsr_test {
namespace {

// Standard output is compared as a whole, including the CR LF line ends, so a message added or
// left out fails the test.
const std::string kInstalledM =
    "Tarvix! TSR (M)Viewer  Version 1.00  (/B = Mono  /U = Uninstall)\r\n"
    "Written by the Tarvix developers; free to use and to pass on.\r\n"
    "Press Ctrl-LeftShift-F1 to activate\r\n";
// An installed copy gets neither the version nor the notice.
const std::string kAlreadyM = "Tarvix! TSR (M)Viewer already installed\r\nPress Ctrl-LeftShift-F1 to activate\r\n";
// Differs from the installed message in its last line only.
const std::string kNotInstalledM =
    "Tarvix! TSR (M)Viewer  Version 1.00  (/B = Mono  /U = Uninstall)\r\n"
    "Written by the Tarvix developers; free to use and to pass on.\r\n"
    "No usable help data in this program file - not installed\r\n";

class StartUpTest : public TsrTest {
 protected:
  // A test that needs a damaged or missing file overwrites this one or names another path.
  StartUpTest() { WriteProgram("DEMOHLP.EXE", DemoBook()); }
  // Tells about the latest run only, not whether an earlier copy is still resident.
  bool StayedResident() const { return machine->dos().lastRunStayedResident(); }
  uint64_t Bells() const { return machine->bios().bells(); }
};

TEST_F(StartUpTest, InstallingWritesTitleNoticeAndActivationAndStaysResident) {
  EXPECT_EQ(RunViewer(), kInstalledM);
  EXPECT_TRUE(StayedResident());
  // The resident copy keeps no handle open between pop-ups.
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

// The build is chosen by argument; the mouse build is the default of RunViewer.
TEST_F(StartUpTest, WithoutMouseTheTitleIsTheShorterOne) {
  EXPECT_EQ(RunViewer("", kProgramPath, tsr::kTxTsr),
            "Tarvix! TSR Viewer  Version 1.00  (/B = Mono  /U = Uninstall)\r\n"
            "Written by the Tarvix developers; free to use and to pass on.\r\n"
            "Press Ctrl-LeftShift-F1 to activate\r\n");
  EXPECT_TRUE(StayedResident());
}

TEST_F(StartUpTest, InstallingTwiceFromTheSamePathSaysItIsInstalled) {
  RunViewer();
  // Each RunViewer makes a new viewer object, so the second run can know of the first only through
  // the machine.
  EXPECT_EQ(RunViewer(), kAlreadyM);
  // The second run ends normally and leaves the first copy in place.
  EXPECT_FALSE(StayedResident());
}

TEST_F(StartUpTest, RemovalFromTheSamePathRemovesAndAllowsInstallingAgain) {
  RunViewer();
  // The blank before the option and its lower case are both accepted; the next test has neither.
  EXPECT_EQ(RunViewer(" /u"), "Tarvix! TSR (M)Viewer uninstalled.\r\n");
  EXPECT_FALSE(StayedResident());
  // The full installation message, rather than the one for an installed copy, shows that the
  // removal took effect.
  EXPECT_EQ(RunViewer(), kInstalledM);
}

TEST_F(StartUpTest, RemovalWithMonoOptionToo) {
  RunViewer();
  // Options may follow each other without a blank.
  EXPECT_EQ(RunViewer("/B/U"), "Tarvix! TSR (M)Viewer uninstalled.\r\n");
}

// Empty output also means that the title is not written for a removal.
TEST_F(StartUpTest, RemovalWithoutAResidentCopyWritesNothing) { EXPECT_EQ(RunViewer("/U"), ""); }

// Another path or another file name is another resident program.
TEST_F(StartUpTest, RemovalFromAnotherPathFindsNoCopyAndIsSilent) {
  WriteProgram("OTHER.EXE", DemoBook());
  RunViewer();
  // The ResidentId holds the path, so a run as OTHER.EXE does not match the copy from DEMOHLP.EXE.
  EXPECT_EQ(RunViewer("/U", "C:\\OTHER.EXE"), "");
  // Shows that the first copy survived the other program's removal request.
  EXPECT_EQ(RunViewer(), kAlreadyM);
}

TEST_F(StartUpTest, AnotherFileNameCanBeResidentBesideIt) {
  WriteProgram("OTHER.EXE", DemoBook());
  RunViewer();
  // The title is the same for both; the path alone tells the two copies apart.
  EXPECT_EQ(RunViewer("", "C:\\OTHER.EXE"), kInstalledM);
  EXPECT_TRUE(StayedResident());
}

TEST_F(StartUpTest, RemovalRefusedWhenAVectorWasHookedSince) {
  RunViewer();
  // Read after installing, so the later program chains to whatever the vector held with the viewer
  // resident.
  pc::FarPtr previous = machine->vector(0x21);
  pc::Machine& m = *machine;
  // The handler passes each call on, so DOS keeps working for the next run. It is also why removal
  // has to be refused: with the viewer's memory given up, this jump could land in a handler that
  // is gone.
  machine->place({0x0010, 0xD000}, "later program", [&m, previous](pc::Regs& r) { m.jump(previous, r); });
  machine->setVector(0x21, {0x0010, 0xD000});
  EXPECT_EQ(RunViewer("/U"), "Unable to de-install Tarvix! TSR (M)Viewer\r\n");
}

TEST_F(StartUpTest, ProgramFileWithItsTrailerCutOffIsNotInstalledAndRingsTheBell) {
  std::vector<uint8_t> image(2048, 0x90);
  std::vector<uint8_t> bound = txtest::BoundProgramBytes(image, DemoBook(), kHotKey, kHotKeyName);
  // The trailer is at the end of the file; 10 bytes less leave it incomplete.
  bound.resize(bound.size() - 10);
  folder.write("DEMOHLP.EXE", bound);
  uint64_t bells = Bells();
  EXPECT_EQ(RunViewer(), kNotInstalledM);
  EXPECT_FALSE(StayedResident());
  // One bell for the failed start.
  EXPECT_EQ(Bells(), bells + 1);
  // The file could be opened here, so this checks that the failure path closes it again.
  EXPECT_EQ(machine->dos().openFiles(), 0);
}

TEST_F(StartUpTest, TrailerPointingToNoHelpDataIsNotInstalled) {
  std::vector<uint8_t> image(2048, 0x90);
  std::vector<uint8_t> bound = txtest::BoundProgramBytes(image, DemoBook(), kHotKey, kHotKeyName);
  // Byte 2048 + 48 = 2096 lies behind the program image. The trailer stays whole, so this failure
  // comes one step later than with a trailer cut off.
  bound[image.size() + 48] = 0;  // the header's magic
  folder.write("DEMOHLP.EXE", bound);
  EXPECT_EQ(RunViewer(), kNotInstalledM);
  EXPECT_FALSE(StayedResident());
}

TEST_F(StartUpTest, MissingProgramFileIsNotInstalled) {
  uint64_t bells = Bells();
  // The file was never written. The viewer itself still runs, because RunViewer hands DOS a
  // program object and the path is only what it is told.
  EXPECT_EQ(RunViewer("", "C:\\GONE.EXE"), kNotInstalledM);
  EXPECT_FALSE(StayedResident());
  EXPECT_EQ(Bells(), bells + 1);
}

// A read-only program file cannot be opened for writing: bad help data.
TEST_F(StartUpTest, ReadOnlyProgramFileIsNotInstalled) {
  // Leaves read permission for everyone and write permission for nobody on the host file.
  std::filesystem::permissions(folder.path() / "DEMOHLP.EXE", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
  EXPECT_EQ(RunViewer(), kNotInstalledM);
  EXPECT_FALSE(StayedResident());
}

// Under DOS 2 the program does not learn its path: it opens the file its
// name field names, on the current drive.
class Dos2StartUpTest : public TsrTest {
 protected:
  // Derives from TsrTest rather than StartUpTest because the DOS version must be given when the
  // machine boots.
  Dos2StartUpTest() : TsrTest({.dosMajor = 2, .dosMinor = 11}) {}
};

TEST_F(Dos2StartUpTest, TheNameFieldOnTheCurrentDriveIsTheHelpFile) {
  WriteProgram("DEMOHLP.EXE", DemoBook());
  // No ANYNAME.EXE exists in the folder, so success shows that the file was found by the name
  // field, "DEMOHLP.EXE " in RunViewer, and not by the path of the run.
  EXPECT_EQ(RunViewer("", "C:\\ANYNAME.EXE"), kInstalledM);
  EXPECT_TRUE(machine->dos().lastRunStayedResident());
  // The second run arrives at the same ResidentId and so recognises the first.
  EXPECT_EQ(RunViewer("", "C:\\ANYNAME.EXE"), kAlreadyM);
}

}  // namespace
}  // namespace tsr_test
