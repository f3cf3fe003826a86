// The names DOS sees in a host folder: 8.3 names as they are, every other
// under an alias of its own, the same on every listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "pc/dos/name_aliases.hpp"
#include "pc/dos/short_names.hpp"

namespace {

// Checks how host file names turn into names of eight plus three characters. Two tests hand a list
// of host names to seenNames and examine the pairs it returns, one against a fixed table and one
// for uniqueness and independence from input order. The last covers askedName, the other
// direction, where a name typed by a program is cut instead of numbered.
std::string SeenAs(const std::vector<pc::SeenName>& seen, const std::string& hostName) {
  for (const pc::SeenName& s : seen) {
    if (s.hostName == hostName) return s.dosName;
  }
  return "(missing)";
}

TEST(NameAliases, EachHostNameIsSeenUnderItsNameOrAnAlias) {
  struct Case {
    const char* hostName;
    const char* dosName;
  };
  // The cases share one folder, so they influence one another. The number belongs to the
  // six-character stem whatever the extension: LONGFI~1.TXT, LONGFI~2, LONGFI~3.TXT. REPORT~1.TXT
  // exists as a real name, so "report of may.txt" has to move on to ~2.
  const Case cases[] = {
      {"README.TXT", "README.TXT"},      {"readme.txt", "README~1.TXT"},  {"Makefile", "MAKEFILE"},
      {"long file name.txt", "LONGFI~1.TXT"}, {"longfilebase", "LONGFI~2"}, {"longfilename.txt", "LONGFI~3.TXT"},
      {".bashrc", "BASHRC~1"},           {"x.tar.gz", "X~1.GZ"},          {"very.long.extension", "VERY~1.EXT"},
      {"a+b.c", "A_B~1.C"},              {"caf\xC3\xA9.txt", "CAF__~1.TXT"}, {"...", "_~1"},
      {"Sub Folder", "SUBFOL~1"},        {"REPORT~1.TXT", "REPORT~1.TXT"}, {"report of may.txt", "REPORT~2.TXT"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.hostName);
  std::vector<pc::SeenName> seen = pc::seenNames(names);
  for (const Case& c : cases) EXPECT_EQ(SeenAs(seen, c.hostName), c.dosName) << c.hostName;
}

TEST(NameAliases, TenThousandLongNamesAreSeenUnderDistinctNamesInAnyOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) names.push_back("report for the year " + std::to_string(i) + ".text");
  // REPORT~0.TEX and REPORT~7.TEX fit 8.3 and occupy numbers the aliases could want; from
  // REPORT~14 on the stem is too long and needs an alias too.
  for (int i = 0; i < 100; ++i) names.push_back("REPORT~" + std::to_string(i * 7) + ".TEX");
  std::vector<pc::SeenName> seen = pc::seenNames(names);
  std::set<std::string> distinct;
  for (const pc::SeenName& s : seen) {
    EXPECT_TRUE(pc::isShortName(s.dosName)) << s.dosName;
    distinct.insert(s.dosName);
  }
  EXPECT_EQ(distinct.size(), names.size());
  std::shuffle(names.begin(), names.end(), std::mt19937(29));
  std::vector<pc::SeenName> again = pc::seenNames(names);
  // Pairs are compared position by position, so the result's order must not depend on the input's
  // either.
  EXPECT_TRUE(std::equal(seen.begin(), seen.end(), again.begin(), again.end(), [](const auto& a, const auto& b) {
    return a.hostName == b.hostName && a.dosName == b.dosName;
  }));
}

TEST(NameAliases, ANameAskedForIsCutAsDosCutsIt) {
  EXPECT_EQ(pc::askedName("longfilename.text"), "LONGFILE.TEX");
  EXPECT_EQ(pc::askedName("readme.txt"), "README.TXT");
  EXPECT_EQ(pc::askedName("verylongname"), "VERYLONG");
  EXPECT_EQ(pc::askedName(".."), "..");
}

}  // namespace
