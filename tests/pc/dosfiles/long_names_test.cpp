// Linux names that are no 8.3 name: a program finds, opens and enters them
// under their aliases, a long name it gives is cut to 8.3 as DOS cuts it,
// and a file it creates has the name it gave.
#include <sys/stat.h>

#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

class LongNames : public DosFiles {
 protected:
  // Gives either the contents or "error " and the code, so one comparison covers both outcomes. At
  // most 200 bytes are read.
  std::string readAll(const std::string& name) {
    pc::Regs r = open(name, 0);
    if (r.carry) return "error " + std::to_string(r.ax);
    read(r.ax, 200);
    close(r.ax);
    return got;
  }
  pc::Regs changeFolder(const std::string& name) {
    pc::Regs r = named(name, 0x3B00);
    files.changeFolder(r, kPsp);
    return r;
  }
};

TEST_F(LongNames, AFileAndAFolderOpenUnderTheirAliases) {
  hostWrite("long file name.txt", "long");
  hostWrite("My Documents/annual report.text", "report");
  // The alias drops the blanks, keeps six letters in upper case and adds ~1; the extension is cut
  // to three, so "annual report.text" is ANNUAL~1.TEX.
  EXPECT_EQ(readAll("LONGFI~1.TXT"), "long");
  EXPECT_EQ(readAll("longfi~1.txt"), "long");
  EXPECT_EQ(readAll("C:\\MYDOCU~1\\ANNUAL~1.TEX"), "report");
  EXPECT_EQ(readAll("long file name.txt"), "error 2");  // not a DOS name: cut to LONG.TXT
}

TEST_F(LongNames, TheCurrentFolderIsGivenUnderItsAlias) {
  hostWrite("My Documents/annual report.text", "report");
  ASSERT_FALSE(changeFolder("\\MYDOCU~1").carry);
  // The program must be told a name it can use again, so the alias is kept here and not the host's
  // name.
  EXPECT_EQ(files.currentFolder('C'), "MYDOCU~1");
  EXPECT_EQ(readAll("ANNUAL~1.TEX"), "report");
  EXPECT_EQ(readAll("..\\MYDOCU~1\\ANNUAL~1.TEX"), "report");
  ASSERT_FALSE(create("NEW.TXT").carry);
  EXPECT_EQ(hostRead("My Documents/NEW.TXT"), "");
}

TEST_F(LongNames, ALongNameIsCutToEightAndThree) {
  hostWrite("LONGFILE.TEX", "cut");
  // Both parts are cut on their own: "longfilename" to LONGFILE and "text" to TEX. No ~1 is added,
  // as this is a name the program gave and not an alias.
  EXPECT_EQ(readAll("longfilename.text"), "cut");
  pc::Regs r = create("anothername.texts");
  ASSERT_FALSE(r.carry);
  close(r.ax);
  EXPECT_TRUE(fs::exists(root / "ANOTHERN.TEX"));
}

TEST_F(LongNames, ACreatedFileHasTheNameItWasGivenAndAnAliasIsTheFileItNames) {
  hostWrite("long file name.txt", "long");
  pc::Regs r = create("new.txt");
  ASSERT_FALSE(r.carry);
  close(r.ax);
  EXPECT_TRUE(fs::exists(root / "NEW.TXT"));
  // The alias counts as an existing name, so 5Bh refuses it, while 3Ch below empties the
  // long-named file and makes no second one.
  EXPECT_EQ(createNew("LONGFI~1.TXT").ax, 80);  // file exists
  r = create("LONGFI~1.TXT");
  ASSERT_FALSE(r.carry);
  write(r.ax, "made");
  close(r.ax);
  EXPECT_EQ(hostRead("long file name.txt"), "made");
  EXPECT_FALSE(fs::exists(root / "LONGFI~1.TXT"));
}

TEST_F(LongNames, AnAliasOfALinkOutOfTheDriveIsNotThere) {
  // The whole temporary folder is C: here, so the target must lie beside it to be outside the
  // drive.
  fs::path outside = root.parent_path() / (root.filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  fs::create_symlink(outside, root / "linked folder");
  fs::create_symlink(outside / "secret.txt", root / "linked secret.txt");
  // As the last part the link is a missing file (2); as a folder on the way or to change to, it is
  // a missing path (3).
  EXPECT_EQ(readAll("LINKED~1.TXT"), "error 2");
  EXPECT_EQ(readAll("LINKED~1\\SECRET.TXT"), "error 3");
  EXPECT_EQ(changeFolder("LINKED~1").ax, 3);
  // The fixture removes only its own root, so this folder must be removed here.
  fs::remove_all(outside);
}

}  // namespace
}  // namespace dosfiles
