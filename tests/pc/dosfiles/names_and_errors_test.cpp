// Finding DOS names in the host folders, and the error codes of a failed open.
#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

// One open that must fail: the name, the access mode for AL and the DOS error expected.
struct OpenCase {
  const char* what;
  const char* name;
  uint8_t mode;
  uint16_t error;
};

class OpenErrors : public DosFiles, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenErrors, FailWithTheDosErrorAndReportItAsTheExtendedError) {
  // The host names are in lower case and the table asks in upper case, so the cases about existing
  // files depend on the search without regard to case.
  hostWrite("hello.txt", "hi");
  hostWrite("readonly.hlp", "data");
  makeReadOnly("readonly.hlp");
  fs::create_directory(root / "sub");

  pc::Regs r = open(GetParam().name, GetParam().mode);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, GetParam().error);
  // Function 59h is asked after the failure and must still report the same code.
  EXPECT_EQ(extended().ax, GetParam().error);
  EXPECT_EQ(files.openFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenErrors,
    ::testing::Values(OpenCase{"MissingFile", "C:\\NOFILE.TXT", 0, 2},
                      OpenCase{"MissingFolder", "C:\\NODIR\\HELLO.TXT", 0, 3},
                      OpenCase{"FileUsedAsFolder", "C:\\HELLO.TXT\\X", 0, 3},
                      OpenCase{"AboveTheRoot", "C:\\..\\HELLO.TXT", 0, 3},
                      OpenCase{"WildcardName", "C:\\HE??O.TXT", 0, 2},
                      OpenCase{"UnmountedDrive", "Q:\\HELLO.TXT", 0, 15},
                      OpenCase{"NoDriveLetter", "1:\\HELLO.TXT", 0, 15},
                      OpenCase{"ReadOnlyForReadWrite", "C:\\READONLY.HLP", 2, 5},
                      OpenCase{"ReadOnlyForWrite", "C:\\READONLY.HLP", 1, 5},
                      OpenCase{"FolderAsFile", "C:\\SUB", 0, 5},
                      OpenCase{"RootAsFile", "C:\\", 0, 5},
                      OpenCase{"BadAccessCode", "C:\\HELLO.TXT", 3, 12}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DosFiles, ReadOnlyFileOpensForReading) {
  hostWrite("readonly.hlp", "data");
  makeReadOnly("readonly.hlp");
  pc::Regs r = open("C:\\READONLY.HLP", 0);
  ASSERT_FALSE(r.carry);
  read(r.ax, 10);
  EXPECT_EQ(got, "data");
  // 0x21 is the read-only bit 0x01 together with the archive bit 0x20.
  EXPECT_EQ(attributes("C:\\READONLY.HLP", 0).cx, 0x21);  // read-only, archive
}

TEST_F(DosFiles, NamesAreFoundWithoutRegardToCase) {
  hostWrite("build/bin/txexe", "program");
  // The same host folder is now mounted under two letters, C: and T:.
  files.mount('T', root);
  for (const char* name : {"T:\\BUILD\\BIN\\TXEXE", "t:/Build/bin/TxExe", "T:BUILD\\BIN\\TXEXE",
                           "\\build\\.\\bin\\..\\bin\\txexe"}) {
    SCOPED_TRACE(name);
    // The last name has no drive and would be looked up on the default drive, so T: is put before
    // it.
    std::string dosName = name[0] == '\\' ? std::string("T:") + name : name;
    pc::Regs r = open(dosName, 0);
    ASSERT_FALSE(r.carry) << r.ax;
    read(r.ax, 100);
    EXPECT_EQ(got, "program");
    close(r.ax);
  }
}

TEST_F(DosFiles, TrailingBlanksAndAnEmptyExtensionAreNotPartOfTheName) {
  // A blank-padded name field ("TXLIB       ") and "NEXT." name TXLIB and NEXT.
  hostWrite("txlib", "bound");
  pc::Regs r = open("C:\\TXLIB       ", 0);
  ASSERT_FALSE(r.carry) << r.ax;
  read(r.ax, 100);
  EXPECT_EQ(got, "bound");
  close(r.ax);
  r = create("C:\\NEXT.");
  ASSERT_FALSE(r.carry) << r.ax;
  close(r.ax);
  EXPECT_TRUE(fs::exists(root / "NEXT"));
  EXPECT_FALSE(fs::exists(root / "NEXT."));
}

TEST_F(DosFiles, NamesWithoutDriveAreOnTheDefaultDrive) {
  fs::path other = root / "other";
  fs::create_directory(other);
  std::ofstream(other / "a.txt") << "on D";
  files.mount('D', other);
  files.setDefaultDrive('d');
  // The letter is accepted in lower case and reported in upper case.
  EXPECT_EQ(files.defaultDrive(), 'D');
  files.setDefaultDrive('Q');  // not mounted: stays
  EXPECT_EQ(files.defaultDrive(), 'D');
  pc::Regs r = open("A.TXT", 0);
  ASSERT_FALSE(r.carry);
  read(r.ax, 10);
  EXPECT_EQ(got, "on D");
}

TEST_F(DosFiles, TheTwentyFirstHandleIsTooManyOpenFiles) {
  hostWrite("a.txt", "x");
  // Handles 0-4 are the standard devices: fifteen more fit.
  for (uint16_t expected = 5; expected < 20; ++expected) {
    pc::Regs r = open("C:\\A.TXT", 0);
    ASSERT_FALSE(r.carry);
    EXPECT_EQ(r.ax, expected);
  }
  EXPECT_EQ(files.openFiles(), 15);
  pc::Regs full = open("C:\\A.TXT", 0);
  EXPECT_TRUE(full.carry);
  EXPECT_EQ(full.ax, 4);
  pc::Regs made = create("C:\\A.TXT");
  EXPECT_EQ(made.ax, 4);
  // The free handle has to be found before the host file is touched, or this create would empty
  // the file and then fail.
  EXPECT_EQ(hostRead("a.txt"), "x");  // a refused create truncates nothing

  EXPECT_FALSE(close(9).carry);
  pc::Regs again = open("C:\\A.TXT", 0);
  EXPECT_FALSE(again.carry);
  // Handle 9 is the only free one, so it is used again.
  EXPECT_EQ(again.ax, 9);
}

TEST_F(DosFiles, InvalidHandlesGiveError6) {
  hostWrite("a.txt", "x");
  uint16_t closed = open("C:\\A.TXT", 0).ax;
  close(closed);
  // A handle that was closed, one not opened in this test, the first one past the table's 20
  // entries and the largest number.
  for (uint16_t handle : {closed, uint16_t{12}, uint16_t{20}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(handle);
    // The calls run from left to right, as in any braced list, and each must fail by itself
    // without changing the result of the next.
    for (pc::Regs r : {read(handle, 1), write(handle, "x"), seek(handle, 0, 0), close(handle)}) {
      EXPECT_TRUE(r.carry);
      EXPECT_EQ(r.ax, 6);
    }
  }
  EXPECT_EQ(extended().ax, 6);
}

TEST_F(DosFiles, CreateMakesAnUpperCaseNameAndTruncatesAnExistingFile) {
  hostWrite("keep.txt", "old contents");
  pc::Regs r = create("C:\\Keep.Txt");
  ASSERT_FALSE(r.carry);
  close(r.ax);
  // An existing file is found without regard to case, emptied and keeps the host's spelling; only
  // a new file gets the name in upper case.
  EXPECT_EQ(hostRead("keep.txt"), "");
  EXPECT_FALSE(fs::exists(root / "KEEP.TXT"));

  pc::Regs n = create("c:\\main.bld");
  ASSERT_FALSE(n.carry);
  EXPECT_TRUE(fs::exists(root / "MAIN.BLD"));
  EXPECT_EQ(files.openFiles(), 1);
}

// One create that must fail, with the attributes passed in CX.
struct CreateCase {
  const char* what;
  const char* name;
  uint16_t attributes;
  uint16_t error;
};

class CreateErrors : public DosFiles, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateErrors, FailWithTheDosError) {
  hostWrite("readonly.txt", "keep");
  makeReadOnly("readonly.txt");
  fs::create_directory(root / "sub");
  pc::Regs r = create(GetParam().name, GetParam().attributes);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, GetParam().error);
  // The refusal must come before any truncation, so the read-only file still has its contents.
  EXPECT_EQ(hostRead("readonly.txt"), "keep");
}

// A wildcard in a name to create gives 3, while the same kind of name gives 2 when opened.
// Attribute 0x10 asks for a folder, which 3Ch does not make, so it is denied with 5.
INSTANTIATE_TEST_SUITE_P(Table, CreateErrors,
                         ::testing::Values(CreateCase{"ReadOnlyFile", "C:\\READONLY.TXT", 0, 5},
                                           CreateCase{"Folder", "C:\\SUB", 0, 5},
                                           CreateCase{"MissingFolder", "C:\\NODIR\\NEW.TXT", 0, 3},
                                           CreateCase{"WildcardName", "C:\\NEW?.TXT", 0, 3},
                                           CreateCase{"DirectoryAttribute", "C:\\NEW.TXT", 0x10, 5},
                                           CreateCase{"UnmountedDrive", "R:\\NEW.TXT", 0, 15}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DosFiles, CreatedReadOnlyFileIsWritableThroughItsHandleOnly) {
  pc::Regs r = create("C:\\RO.TXT", 0x01);
  ASSERT_FALSE(r.carry);
  // AX is the number of bytes written. The attribute counts for later opens; the handle from the
  // create itself may still write.
  EXPECT_EQ(write(r.ax, "abc").ax, 3);
  close(r.ax);
  EXPECT_EQ(hostRead("RO.TXT"), "abc");
  EXPECT_EQ(attributes("C:\\RO.TXT", 0).cx, 0x21);  // read-only, archive
  EXPECT_EQ(open("C:\\RO.TXT", 2).ax, 5);
}

TEST_F(DosFiles, AttributesTellReadOnlyAndFolderAndChangeReadOnly) {
  hostWrite("a.txt", "x");
  fs::create_directory(root / "sub");
  EXPECT_EQ(attributes("C:\\A.TXT", 0).cx, 0x20);  // archive
  EXPECT_EQ(attributes("C:\\SUB", 0).cx, 0x10);
  // Only the read-only bit makes a difference here: the archive bit may be set, but it is also
  // reported after a change to 0x00.
  EXPECT_FALSE(attributes("C:\\A.TXT", 1, 0x21).carry);  // archive bit accepted
  EXPECT_EQ(attributes("C:\\A.TXT", 0).cx, 0x21);  // read-only, archive
  EXPECT_EQ(open("C:\\A.TXT", 1).ax, 5);
  EXPECT_FALSE(attributes("C:\\A.TXT", 1, 0x00).carry);
  EXPECT_EQ(attributes("C:\\A.TXT", 0).cx, 0x20);  // archive
  EXPECT_FALSE(open("C:\\A.TXT", 1).carry);

  // A file cannot be made a folder by its attributes (5), and a subfunction other than 0 and 1 is
  // invalid (1).
  EXPECT_EQ(attributes("C:\\A.TXT", 1, 0x10).ax, 5);
  EXPECT_EQ(attributes("C:\\A.TXT", 2).ax, 1);
  EXPECT_EQ(attributes("C:\\NONE.TXT", 0).ax, 2);
  EXPECT_EQ(attributes("C:\\NODIR\\A.TXT", 0).ax, 3);
}

TEST_F(DosFiles, DeleteRemovesFilesOnly) {
  hostWrite("a.txt", "x");
  hostWrite("ro.txt", "x");
  makeReadOnly("ro.txt");
  fs::create_directory(root / "sub");
  EXPECT_FALSE(remove("C:\\A.TXT").carry);
  EXPECT_FALSE(fs::exists(root / "a.txt"));
  // The first delete has removed the file, so the second finds none and gives 2; a missing folder
  // gives 3.
  EXPECT_EQ(remove("C:\\A.TXT").ax, 2);
  EXPECT_EQ(remove("C:\\NODIR\\A.TXT").ax, 3);
  EXPECT_EQ(remove("C:\\RO.TXT").ax, 5);
  EXPECT_EQ(remove("C:\\SUB").ax, 5);
  // NUL names a device and not a file in the folder, so it is denied with 5 and not reported as
  // missing.
  EXPECT_EQ(remove("C:\\NUL").ax, 5);
  EXPECT_TRUE(fs::exists(root / "ro.txt"));
}

TEST_F(DosFiles, RenameMovesWithinADrive) {
  hostWrite("old.txt", "contents");
  hostWrite("taken.txt", "other");
  fs::create_directory(root / "sub");
  // D: is the host folder that C: calls SUB, so a file can be named through two drives.
  files.mount('D', root / "sub");
  EXPECT_FALSE(rename("C:\\OLD.TXT", "C:\\SUB\\new.txt").carry);
  EXPECT_EQ(hostRead("sub/NEW.TXT"), "contents");
  EXPECT_EQ(rename("C:\\OLD.TXT", "C:\\X.TXT").ax, 2);
  // An existing target is refused with 5 and not replaced, as the check of taken.txt at the end
  // confirms.
  EXPECT_EQ(rename("C:\\SUB\\NEW.TXT", "C:\\TAKEN.TXT").ax, 5);
  EXPECT_EQ(rename("C:\\SUB\\NEW.TXT", "C:\\NODIR\\X.TXT").ax, 3);
  // Error 17 (not the same device) depends on the drive letters: both names lead to the same host
  // folder, and the rename is still refused.
  EXPECT_EQ(rename("C:\\SUB\\NEW.TXT", "D:\\X.TXT").ax, 17);
  EXPECT_EQ(hostRead("taken.txt"), "other");
}

TEST_F(DosFiles, StandardHandlesAndCloseAll) {
  // Handles 0, 1 and 2 hold the same table byte and so share one open device; 3 and 4 each differ
  // from the handle before them.
  EXPECT_EQ(handleByte(0), handleByte(1));
  EXPECT_EQ(handleByte(1), handleByte(2));
  EXPECT_NE(handleByte(2), handleByte(3));
  EXPECT_NE(handleByte(3), handleByte(4));
  for (uint16_t h = 5; h < 20; ++h) EXPECT_EQ(handleByte(h), 0xFF);

  hostWrite("a.txt", "x");
  open("C:\\A.TXT", 0);
  open("C:\\A.TXT", 2);
  EXPECT_EQ(files.openFiles(), 2);
  files.closeAll(kPsp);
  EXPECT_EQ(files.openFiles(), 0);
  // closeAll also frees the five standard handles, so the program has no console handle left after
  // it.
  for (uint16_t h = 0; h < 20; ++h) EXPECT_EQ(handleByte(h), 0xFF);
}

}  // namespace
}  // namespace dosfiles
