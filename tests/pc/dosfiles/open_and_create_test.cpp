// The ways of opening and creating a file by name that go beyond 3Ch and
// 3Dh: extended open (6Ch), create new (5Bh) and create temporary (5Ah).
#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

constexpr uint16_t kFileExists = 0x50;

class OpenAndCreate : public DosFiles {
 protected:
  // The name in the name segment at `off`, as a call left it.
  std::string nameAt(uint16_t off) const {
    std::string text;
    for (uint8_t c; (c = machine.memory().read8(kNameSeg, off)) != 0; ++off) text += static_cast<char>(c);
    return text;
  }
};

struct ExtendedCase {
  const char* what;
  bool present;    // OLD.TXT holds "old" before the call
  uint8_t access;  // BL
  uint8_t action;  // DL
  uint16_t error;  // 0: done
  uint16_t taken;  // CX when done: 1 opened, 2 created, 3 replaced
  const char* left;  // what the file holds afterwards; null: there is none
};

class ExtendedOpen : public OpenAndCreate, public ::testing::WithParamInterface<ExtendedCase> {};

TEST_P(ExtendedOpen, ActsOnTheFileAsTheActionCodeSays) {
  const ExtendedCase& c = GetParam();
  if (c.present) hostWrite("OLD.TXT", "old");
  pc::Regs r = extendedOpen("C:\\OLD.TXT", c.access, c.action);
  if (c.error) {
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, c.error);
    EXPECT_EQ(extended().ax, c.error);
    EXPECT_EQ(files.openFiles(), 0);
  } else {
    ASSERT_FALSE(r.carry) << r.ax;
    EXPECT_EQ(r.cx, c.taken);
    close(r.ax);
  }
  if (c.left) {
    EXPECT_EQ(hostRead("OLD.TXT"), c.left);
  } else {
    EXPECT_FALSE(fs::exists(root / "OLD.TXT"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedOpen,
    ::testing::Values(ExtendedCase{"OpensWhatIsThere", true, 0, 0x01, 0, 1, "old"},
                      ExtendedCase{"ReplacesWhatIsThere", true, 2, 0x12, 0, 3, ""},
                      ExtendedCase{"CreatesWhatIsMissing", false, 2, 0x10, 0, 2, ""},
                      ExtendedCase{"OpenOrCreateOpens", true, 2, 0x11, 0, 1, "old"},
                      ExtendedCase{"FailsOnWhatIsThere", true, 2, 0x10, kFileExists, 0, "old"},
                      ExtendedCase{"FailsOnWhatIsMissing", false, 0, 0x01, 2, 0, nullptr},
                      ExtendedCase{"SharingBitsAreIgnored", true, 0x40, 0x01, 0, 1, "old"},
                      ExtendedCase{"BadAccessCode", true, 3, 0x01, 0x0C, 0, "old"},
                      ExtendedCase{"BadActionIfThere", true, 0, 0x03, 1, 0, "old"},
                      ExtendedCase{"BadActionIfMissing", false, 0, 0x21, 1, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(OpenAndCreate, ExtendedOpenGivesTheHandleTheAccessAskedFor) {
  hostWrite("OLD.TXT", "old");
  pc::Regs r = extendedOpen("C:\\OLD.TXT", 0, 0x12);  // replaced, for reading only
  ASSERT_FALSE(r.carry) << r.ax;
  pc::Regs refused = write(r.ax, "new");
  EXPECT_TRUE(refused.carry);
  EXPECT_EQ(refused.ax, 5);
  close(r.ax);
  r = extendedOpen("C:\\NEW.TXT", 1, 0x10, 0x01);  // created read-only, for writing
  ASSERT_FALSE(r.carry) << r.ax;
  EXPECT_FALSE(write(r.ax, "new").carry);
  close(r.ax);
  EXPECT_EQ(hostRead("NEW.TXT"), "new");
  EXPECT_EQ(attributes("C:\\NEW.TXT", 0).cx, 0x21);  // read-only, archive
}

TEST_F(OpenAndCreate, CreateNewKeepsAFileThatIsThere) {
  hostWrite("OLD.TXT", "old");
  pc::Regs r = createNew("C:\\OLD.TXT");
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, kFileExists);
  pc::Regs e = extended();
  EXPECT_EQ(e.ax, kFileExists);
  EXPECT_EQ(e.bh(), 0x0C);  // class: already exists
  EXPECT_EQ(hostRead("OLD.TXT"), "old");

  r = createNew("C:\\NEW.TXT");
  ASSERT_FALSE(r.carry) << r.ax;
  write(r.ax, "new");
  close(r.ax);
  EXPECT_EQ(hostRead("NEW.TXT"), "new");
  EXPECT_EQ(createNew("C:\\NODIR\\NEW.TXT").ax, 3);
}

TEST_F(OpenAndCreate, CreateTemporaryWritesTheNewNameAfterTheFolder) {
  fs::create_directory(root / "tmp");
  pc::Regs first = createTemporary("C:\\TMP\\");
  ASSERT_FALSE(first.carry) << first.ax;
  std::string firstName = nameAt(0);
  pc::Regs second = createTemporary("C:\\TMP");  // the "\" is added
  ASSERT_FALSE(second.carry) << second.ax;
  std::string secondName = nameAt(0);

  EXPECT_EQ(firstName.size(), std::string("C:\\TMP\\").size() + 8);
  EXPECT_EQ(secondName.substr(0, 7), "C:\\TMP\\");
  EXPECT_NE(firstName, secondName);
  EXPECT_EQ(first.dx, 0);  // DS:DX still names the file
  write(first.ax, "temporary");
  close(first.ax);
  close(second.ax);
  EXPECT_EQ(hostRead("tmp/" + firstName.substr(7)), "temporary");
  EXPECT_TRUE(fs::exists(root / "tmp" / secondName.substr(7)));

  pc::Regs missing = createTemporary("C:\\NODIR\\");
  EXPECT_TRUE(missing.carry);
  EXPECT_EQ(missing.ax, 3);
}

}  // namespace
}  // namespace dosfiles
