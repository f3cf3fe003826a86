// Directory search, functions 4Eh and 4Fh: which host entries a template
// finds, in what order, what the DTA holds of each, and how a search ends.
#include <chrono>
#include <ctime>
#include <utility>

#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

// The offset comes first, then the segment. The other DTAs in these tests use the same segment, at
// offsets far enough away not to overlap this one.
constexpr pc::FarPtr kDta{0x0800, kBufferSeg};
// The directory bit in the attributes asked for. It adds folders to the plain files and does not
// leave the files out.
constexpr uint8_t kFolders = 0x10;

// The helpers drive a search as a program would: the calls return only carry and an error code,
// and what was found is read back from the DTA in machine memory. Passing another DTA runs a
// separate search.
class DirectorySearch : public DosFiles {
 protected:
  pc::Regs findFirst(const std::string& pattern, uint8_t attributes, pc::FarPtr dta = kDta) {
    pc::Regs r = named(pattern, 0x4E00);
    r.cx = attributes;
    files.findFirst(r, dta);
    return r;
  }
  pc::Regs findNext(pc::FarPtr dta = kDta) {
    pc::Regs r;
    r.ax = 0x4F00;
    files.findNext(r, dta);
    return r;
  }
  std::string foundName(pc::FarPtr dta = kDta) const {
    std::string name;
    // The name field starts at offset 1Eh and has 13 bytes: eight, a dot, three and the closing
    // zero.
    for (uint16_t i = 0; i < 13; ++i) {
      uint8_t c = machine.memory().read8(dta.seg, static_cast<uint16_t>(dta.off + 0x1E + i));
      if (c == 0) break;
      name += static_cast<char>(c);
    }
    return name;
  }
  // Every name a search finds, in order; stops at the first failure.
  std::vector<std::string> allFound(const std::string& pattern, uint8_t attributes) {
    std::vector<std::string> names;
    for (pc::Regs r = findFirst(pattern, attributes); !r.carry; r = findNext()) names.push_back(foundName());
    return names;
  }
  // The host names mix upper and lower case, and two of them do not fit 8.3 and can only be seen
  // under an alias: one is too long, the other has two dots.
  void populate() {
    hostWrite("txdocs.exe", "1234567");
    hostWrite("Readme.TXT", "r");
    hostWrite("a.txt", "a");
    hostWrite("demo1.hlp", "d");
    hostWrite("demo12.hlp", "d");
    hostWrite("txexe", "x");
    hostWrite("CMakeLists.txt", "long name");
    hostWrite("two.dots.txt", "seen under an alias");
    hostWrite("SUB/inner.dat", "i");
  }
};

TEST_F(DirectorySearch, RootListsEveryNameSortedFoldersOnlyWhenAskedFor) {
  populate();
  // Names come in upper case and sorted as DOS sees them. "CMakeLists.txt" keeps six characters
  // before its ~1, while "two.dots.txt" keeps only what stands before its first dot.
  EXPECT_EQ(allFound("C:\\*.*", 0),
            (std::vector<std::string>{"A.TXT", "CMAKEL~1.TXT", "DEMO1.HLP", "DEMO12.HLP", "README.TXT", "TWO~1.TXT",
                                      "TXDOCS.EXE", "TXEXE"}));
  EXPECT_EQ(allFound("*.*", kFolders),
            (std::vector<std::string>{"A.TXT", "CMAKEL~1.TXT", "DEMO1.HLP", "DEMO12.HLP", "README.TXT", "SUB",
                                      "TWO~1.TXT", "TXDOCS.EXE", "TXEXE"}));
  // An alias is a full name for the search too, and a template can match it.
  EXPECT_EQ(allFound("TWO~1.*", 0), (std::vector<std::string>{"TWO~1.TXT"}));
}

TEST_F(DirectorySearch, SubfolderBeginsWithItsDotEntries) {
  populate();
  // The dot entries count as folders, so they are left out when the directory bit is not given, as
  // the next check shows. That check also uses forward slashes and lower case.
  EXPECT_EQ(allFound("C:\\SUB\\*.*", kFolders), (std::vector<std::string>{".", "..", "INNER.DAT"}));
  EXPECT_EQ(allFound("c:/sub/*.*", 0), (std::vector<std::string>{"INNER.DAT"}));
}

TEST_F(DirectorySearch, TemplatesMatchAsEightDotThree) {
  populate();
  // Name and extension are matched separately. "*" alone asks for an empty extension and finds
  // only TXEXE, while ".*" accepts an empty one too. "DEMO?" leaves room for one more character,
  // so DEMO12 is out, and "T?" is too short for TXT. The host's long name finds nothing, because
  // only the alias exists for DOS.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"*.EXE", {"TXDOCS.EXE"}},
      {"tx*.*", {"TXDOCS.EXE", "TXEXE"}},
      {"*", {"TXEXE"}},
      {"?.TXT", {"A.TXT"}},
      {"DEMO?.HLP", {"DEMO1.HLP"}},
      {"DEMO*.HLP", {"DEMO1.HLP", "DEMO12.HLP"}},
      {"README.TXT", {"README.TXT"}},
      {"*.T?", {}},
      {"CMakeLists.txt", {}},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(allFound(pattern, 0), expected) << pattern;
}

TEST_F(DirectorySearch, DtaHoldsAttributeTimeDateSizeAndName) {
  hostWrite("report.txt", "twelve bytes");
  makeReadOnly("report.txt");
  std::tm when{};
  when.tm_year = 1994 - 1900;
  when.tm_mon = 5;
  when.tm_mday = 17;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // With -1 mktime works out for itself whether summer time applies, so the file gets 13:45:31
  // local time.
  when.tm_isdst = -1;
  auto seconds = std::chrono::system_clock::from_time_t(std::mktime(&when));
  fs::last_write_time(root / "report.txt", std::chrono::file_clock::from_sys(seconds));
  // Filling the DTA with 0xEE first makes a byte that the search fails to write stand out, above
  // all in the padding after the name.
  machine.memory().fill(kDta.seg, kDta.off, 0x2B, 0xEE);

  ASSERT_FALSE(findFirst("REPORT.TXT", 0).carry);
  const pc::Memory& m = machine.memory();
  EXPECT_EQ(m.read8(kDta.seg, kDta.off + 0x15), 0x21);  // read-only, archive
  // Seconds are stored in units of two, so 31 becomes 15.
  EXPECT_EQ(m.read16(kDta.seg, kDta.off + 0x16), 13 << 11 | 45 << 5 | 15);
  // Years count from 1980, giving 14, and months from 1, so tm_mon 5 is stored as 6.
  EXPECT_EQ(m.read16(kDta.seg, kDta.off + 0x18), (1994 - 1980) << 9 | 6 << 5 | 17);
  EXPECT_EQ(m.read32(kDta.seg, kDta.off + 0x1A), 12u);
  EXPECT_EQ(foundName(), "REPORT.TXT");
  // REPORT.TXT takes bytes 0 to 9; the rest of the 13 must be zero.
  for (uint16_t i = 10; i < 13; ++i) EXPECT_EQ(m.read8(kDta.seg, kDta.off + 0x1E + i), 0);
  fs::permissions(root / "report.txt", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(DirectorySearch, FolderEntryHasTheDirectoryAttributeAndNoSize) {
  hostWrite("SUB/inner.dat", "i");
  ASSERT_FALSE(findFirst("SUB", kFolders).carry);
  EXPECT_EQ(machine.memory().read8(kDta.seg, kDta.off + 0x15), 0x10);
  EXPECT_EQ(machine.memory().read32(kDta.seg, kDta.off + 0x1A), 0u);
  // Naming the folder exactly is not enough without the directory bit.
  EXPECT_TRUE(findFirst("SUB", 0).carry);
}

// Both files can only exist side by side on a host file system that tells case apart. The sizes
// show which file stands behind each name: the long text belongs to README.TXT, and the 5 bytes of
// "lower" to the alias README~1.TXT.
TEST_F(DirectorySearch, OfSpellingsThatDifferOnlyInCaseTheUpperCaseKeepsTheName) {
  const std::string upper = "upper case: the spelling seen as README.TXT";
  hostWrite("readme.txt", "lower");
  hostWrite("README.TXT", upper);
  EXPECT_EQ(allFound("*.*", 0), (std::vector<std::string>{"README.TXT", "README~1.TXT"}));
  ASSERT_FALSE(findFirst("*.*", 0).carry);
  EXPECT_EQ(machine.memory().read32(kDta.seg, kDta.off + 0x1A), upper.size());
  ASSERT_FALSE(findNext().carry);
  EXPECT_EQ(machine.memory().read32(kDta.seg, kDta.off + 0x1A), 5u);
}

// A template without a match in an existing folder gives 18, but a missing folder gives 3. Each
// code must also be the one that the extended error call reports afterwards.
TEST_F(DirectorySearch, FailuresAndTheirCodes) {
  populate();
  struct Case {
    std::string pattern;
    uint8_t attributes;
    uint16_t error;
  };
  const std::vector<Case> cases{
      {"*.ZIP", 0, 18},           // nothing matches: no more files
      {"C:\\NOPE\\*.*", 0, 3},    // the folder is missing
      {"Q:\\*.*", 0, 15},         // no such drive
      {"*.*", 0x08, 18},          // the volume label: there is none
      {"", 0, 2},
  };
  for (const Case& c : cases) {
    pc::Regs r = findFirst(c.pattern, c.attributes);
    EXPECT_TRUE(r.carry) << c.pattern;
    EXPECT_EQ(r.ax, c.error) << c.pattern;
    EXPECT_EQ(extended().ax, c.error) << c.pattern;
  }
}

TEST_F(DirectorySearch, FindNextAfterTheLastAndOnAStrangeDtaSaysNoMoreFiles) {
  populate();
  ASSERT_FALSE(findFirst("A.TXT", 0).carry);
  // Asked twice, because a finished search must stay finished and not start over.
  for (int i = 0; i < 2; ++i) {
    pc::Regs r = findNext();
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 18);
  }
  constexpr pc::FarPtr kBlank{0x0C00, kBufferSeg};
  // The search state is read from memory the program owns, so it can hold anything. All zeros and
  // all 0xFF must both end as "no more files".
  machine.memory().fill(kBlank.seg, kBlank.off, 0x80, 0);
  EXPECT_EQ(findNext(kBlank).ax, 18);
  machine.memory().fill(kBlank.seg, kBlank.off, 0x80, 0xFF);
  EXPECT_EQ(findNext(kBlank).ax, 18);
}

TEST_F(DirectorySearch, SearchesInTwoDtasGoOnIndependently) {
  populate();
  constexpr pc::FarPtr kOther{0x0C00, kBufferSeg};
  ASSERT_FALSE(findFirst("*.HLP", 0).carry);
  ASSERT_FALSE(findFirst("C:\\SUB\\*.*", 0, kOther).carry);
  EXPECT_EQ(foundName(), "DEMO1.HLP");
  EXPECT_EQ(foundName(kOther), "INNER.DAT");
  // Starting and reading the second search must not have moved the first, which goes on to its
  // second and last match.
  EXPECT_FALSE(findNext().carry);
  EXPECT_EQ(foundName(), "DEMO12.HLP");
  EXPECT_TRUE(findNext(kOther).carry);
  EXPECT_TRUE(findNext().carry);
}

// As DEL *.* does it: each file found is deleted before the next is asked for.
TEST_F(DirectorySearch, DeletingEachFileFoundDeletesThemAll) {
  // If the search only counted its place in a freshly read folder, deleting A.TXT would move B.TXT
  // into the place already passed, and every other file would be skipped.
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) hostWrite(name, "x");
  hostWrite("keep.dat", "kept");
  int deleted = 0;
  for (pc::Regs r = findFirst("*.TXT", 0); !r.carry; r = findNext()) {
    ASSERT_FALSE(remove("C:\\" + foundName()).carry) << foundName();
    ++deleted;
  }
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(allFound("*.*", 0), std::vector<std::string>{"KEEP.DAT"});
}

// Finding the next entry does not read the folder again: a search through
// thousands of files takes about as long as one listing.
TEST_F(DirectorySearch, ASearchThroughThousandsOfFilesTakesOneListing) {
  constexpr int kFiles = 5000;
  for (int i = 0; i < kFiles; ++i) std::ofstream(root / ("F" + std::to_string(i) + ".TXT")) << "x";
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
  int found = 0;
  // The time limit is also in the loop condition, so a search that reads the folder again at each
  // step, some 25 million entries in all, fails after five seconds instead of running on.
  for (pc::Regs r = findFirst("*.*", 0); !r.carry && elapsed() < std::chrono::seconds(5); r = findNext()) ++found;
  EXPECT_EQ(found, kFiles);
  EXPECT_LT(elapsed(), std::chrono::seconds(5));
}

// More searches at once than listings are kept: each still goes on where it was.
TEST_F(DirectorySearch, ManySearchesAtOnceEachGoOn) {
  constexpr int kSearches = 40;
  for (int f = 0; f < kSearches; ++f) {
    for (int i = 0; i < 3; ++i) hostWrite("D" + std::to_string(f) + "/F" + std::to_string(i) + ".TXT", "x");
  }
  // The DTAs lie 0x40 bytes apart, enough for the 0x2B bytes each one uses.
  auto dta = [](int f) { return pc::FarPtr{static_cast<uint16_t>(0x1000 + f * 0x40), kBufferSeg}; };
  std::vector<std::vector<std::string>> found(kSearches);
  for (int f = 0; f < kSearches; ++f) {
    ASSERT_FALSE(findFirst("C:\\D" + std::to_string(f) + "\\*.TXT", 0, dta(f)).carry);
    found[f].push_back(foundName(dta(f)));
  }
  // Each round goes through all the searches before returning to any of them, and in reverse order
  // of their start. Two rounds find F1 and F2; the third must find nothing.
  for (int round = 0; round < 3; ++round) {
    for (int f = kSearches - 1; f >= 0; --f) {
      if (!findNext(dta(f)).carry) found[f].push_back(foundName(dta(f)));
    }
  }
  for (int f = 0; f < kSearches; ++f) {
    EXPECT_EQ(found[f], (std::vector<std::string>{"F0.TXT", "F1.TXT", "F2.TXT"})) << f;
  }
}

// The state is the DTA's: a copy of it goes on from where it was copied.
TEST_F(DirectorySearch, ACopyOfTheDtaGoesOnFromWhereItWasCopied) {
  populate();
  constexpr pc::FarPtr kCopy{0x0C00, kBufferSeg};
  ASSERT_FALSE(findFirst("*.*", 0).carry);
  ASSERT_FALSE(findNext().carry);
  // 0x2B bytes are the whole DTA, the search state together with the entry last found. Two
  // entries, A.TXT and CMAKEL~1.TXT, have been passed by now, so six remain for each copy.
  for (uint16_t i = 0; i < 0x2B; ++i) {
    machine.memory().write8(kCopy.seg, static_cast<uint16_t>(kCopy.off + i),
                            machine.memory().read8(kDta.seg, static_cast<uint16_t>(kDta.off + i)));
  }
  std::vector<std::string> original, copy;
  for (pc::Regs r = findNext(); !r.carry; r = findNext()) original.push_back(foundName());
  // The original has already run to its end here, and that must not end the copy's search.
  for (pc::Regs r = findNext(kCopy); !r.carry; r = findNext(kCopy)) copy.push_back(foundName(kCopy));
  EXPECT_EQ(original,
            (std::vector<std::string>{"DEMO1.HLP", "DEMO12.HLP", "README.TXT", "TWO~1.TXT", "TXDOCS.EXE", "TXEXE"}));
  EXPECT_EQ(copy, original);
}

TEST_F(DirectorySearch, ANotReadyDriveIsACriticalError) {
  populate();
  files.setDriveState('C', pc::DriveState::NotReady);
  pc::Regs r = findFirst("*.*", 0);
  EXPECT_TRUE(r.carry);
  // The critical error handler is called once, with 2 (drive not ready) in DI, and the search then
  // fails with 83, the code for a call failed by that handler.
  EXPECT_EQ(r.ax, 83);
  ASSERT_EQ(criticalCalls.size(), 1u);
  EXPECT_EQ(criticalCalls[0].di, 2);
}

}  // namespace
}  // namespace dosfiles
