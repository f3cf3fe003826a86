// The Tarvix manual as written: its contents page names the page of every
// chapter, and the help source it shows as an example compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpfile/source/help_source_parser.hpp"
#include "tools/txmanual/manual_source.hpp"

namespace txdocstest {
namespace {

class ManualTextTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(TXDOCS_MANUAL_SOURCE, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << TXDOCS_MANUAL_SOURCE;
    std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(txmanual::ParseManualSource(text, manual_), "");
  }

  // The lines of a page from 1, as the binder read them (code page 437).
  const std::vector<std::string>& page(size_t n) const { return manual_.pages[n - 1]; }

  txmanual::ManualSource manual_;
};

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// "    Title ........ 12" gives the title and the page number.
bool ContentsEntry(const std::string& line, std::string& title, size_t& pageNumber) {
  size_t dots = line.find(" ...");
  size_t number = line.find_last_of(' ');
  if (dots == std::string::npos || number == std::string::npos || number + 1 >= line.size()) return false;
  title = Trimmed(line.substr(0, dots));
  pageNumber = std::stoul(line.substr(number + 1));
  return true;
}

TEST_F(ManualTextTest, TheContentsNameThePageOfEveryChapter) {
  size_t entries = 0;
  for (const std::string& line : page(1)) {
    std::string title;
    size_t n = 0;
    if (!ContentsEntry(line, title, n)) continue;
    ++entries;
    ASSERT_LE(n, manual_.pages.size()) << line;
    EXPECT_EQ(Upper(Trimmed(page(n)[0])), Upper(title)) << "page " << n;
  }
  EXPECT_EQ(entries + 1, manual_.pages.size()) << "every page after the first has its entry";
}

// The example stands indented by three blanks, from its WINDOW 7 3 66 18
// line to the text after it.
TEST_F(ManualTextTest, TheHelpSourceExampleCompiles) {
  std::string example;
  bool inside = false;
  for (size_t n = 1; n <= manual_.pages.size(); ++n) {
    for (const std::string& line : page(n)) {
      if (line.starts_with("   WINDOW 7 ")) inside = true;
      if (inside && !line.empty() && !line.starts_with("   ")) inside = false;
      if (inside) example += (line.size() > 3 ? line.substr(3) : "") + "\n";
    }
  }
  ASSERT_NE(example, "");
  helpsource::ParsedSource parsed = helpsource::ParseHelpSource(example);
  for (const helpsource::SourceError& e : parsed.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  EXPECT_EQ(parsed.help.screens.size(), 3u);
}

}  // namespace
}  // namespace txdocstest
