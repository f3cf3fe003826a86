// The manual binder's source format and the bytes it appends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/txmanual/manual_image.hpp"
#include "tools/txmanual/manual_source.hpp"

namespace txdocstest {
namespace {

using txmanual::ManualSource;
using txmanual::ParseManualSource;
using Pages = std::vector<std::vector<std::string>>;

Pages PagesOf(const std::string& text) {
  ManualSource manual;
  std::string problem = ParseManualSource("%title T\n" + text, manual);
  EXPECT_EQ(problem, "") << text;
  return manual.pages;
}

TEST(BinderSourceTest, PagesEndAtPageLinesAndFormFeeds) {
  EXPECT_EQ(PagesOf("a\n\nb\n%page\nc\n"), (Pages{{"a", "", "b"}, {"c"}}));
  // A form feed may stand before, after or between text. The line end right behind it belongs to
  // it, so d opens its page without an empty line above.
  EXPECT_EQ(PagesOf("a\n\fb\nc\f\nd"), (Pages{{"a"}, {"b", "c"}, {"d"}}));
  // Two form feeds in a row enclose a page without lines, which is kept.
  EXPECT_EQ(PagesOf("a\f\fb\n"), (Pages{{"a"}, {}, {"b"}}));
  EXPECT_EQ(PagesOf("a\r\nb\r\n\f\n"), (Pages{{"a", "b"}})) << "a form feed at the end opens no page";
}

TEST(BinderSourceTest, APageEndsAfter60Lines) {
  std::string text;
  // One line more than a page holds, so the break has to come without a page line or form feed.
  for (int i = 1; i <= 61; ++i) text += "line " + std::to_string(i) + "\n";
  Pages pages = PagesOf(text);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 60u);
  EXPECT_EQ(pages[1], (std::vector<std::string>{"line 61"}));
}

TEST(BinderSourceTest, TextIsCodePage437WithTabsEvery8Columns) {
  // The tab after a fills columns 2 to 8 with seven blanks and puts b in column 9. A doubled
  // percent sign gives one and is no directive.
  EXPECT_EQ(PagesOf("┌─┐ ♦ é\n%%page\na\tb\n"), (Pages{{"\xDA\xC4\xBF \x04 \x82", "%page", "a       b"}}));
}

TEST(BinderSourceTest, TheTitleAndDocumentNameComeFromTheirLines) {
  ManualSource manual;
  EXPECT_EQ(ParseManualSource("%title Tarvix User Manual\n%document TARVIX.DOC\ntext\n", manual), "");
  EXPECT_EQ(manual.title, "Tarvix User Manual");
  EXPECT_EQ(manual.document, "TARVIX.DOC");
  // The field is 35 wide. The 18 characters leave 17 blanks, 8 in front and the odd one behind,
  // making 9.
  EXPECT_EQ(txmanual::CentredTitle(manual.title), "        Tarvix User Manual         ");
}

TEST(BinderSourceTest, TheTitleAndDocumentNameAreCodePage437Too) {
  ManualSource manual;
  // Exactly at the limit when characters are counted; a check on the UTF-8 bytes would refuse it.
  std::string title = "Caf\u00E9 \u00BD " + std::string(28, 'x');  // 35 characters, 37 bytes of UTF-8
  EXPECT_EQ(ParseManualSource("%title " + title + "\n%document \u00C9T\u00C9.DOC\ntext\n", manual), "");
  EXPECT_EQ(manual.title, "Caf\x82 \xAB " + std::string(28, 'x'));
  EXPECT_EQ(manual.document, "\x90T\x90.DOC");
  EXPECT_EQ(txmanual::CentredTitle("\xDA\xC4\xBF"), std::string(16, ' ') + "\xDA\xC4\xBF" + std::string(16, ' '));
}

TEST(BinderSourceTest, FaultsNameTheirLine) {
  struct Case {
    std::string text, problem;
  };
  // The length cases go one past their limits: 81 for a line, 36 for a title, 13 for a document
  // name. Line numbers count directive lines too.
  const Case cases[] = {
      {"%title T\n" + std::string(81, 'x') + "\n", "line 2: longer than 80 characters"},
      {"%title T\n%chapter 1\n", "line 2: unknown directive %chapter (write %% for a line beginning with %)"},
      {"%title T\n\xFF\n", "line 2: not valid UTF-8"},
      {"%title T\n→ ✓\n", "line 2: a character that code page 437 cannot show"},
      {"%title " + std::string(36, 'x') + "\n", "line 1: the title is longer than 35 characters"},
      {"%title T\n%document " + std::string(13, 'x') + "\n", "line 2: the document name is longer than 12 characters"},
      {"%title T\u20AC\n", "line 1: a character that code page 437 cannot show"},
      {"text\n", "no %title line"},
  };
  for (const Case& c : cases) {
    ManualSource manual;
    EXPECT_EQ(ParseManualSource(c.text, manual), c.problem);
  }
}

TEST(BinderImageTest, PositionsCountFromOneInTheFinalFile) {
  std::vector<txmanual::StoredPage> pages = {{"ab", "", "c"}, {"d"}};
  std::vector<uint8_t> data = txmanual::ManualData(100, txmanual::CentredTitle("T"), "DOC", pages);
  // Records: 3 + 3 bytes, then 1 + 1; index of 16 bytes; trailer of 57.
  ASSERT_EQ(data.size(), 6u + 2u + 16u + 57u);
  std::vector<uint8_t> firstRecord(data.begin(), data.begin() + 6);
  // A record holds one length byte for each line, then the texts without separators. The empty
  // line is just the 0.
  EXPECT_EQ(firstRecord, (std::vector<uint8_t>{2, 0, 1, 'a', 'b', 'c'}));
  const uint8_t* index = data.data() + 8;
  // Each page has 8 bytes, low byte first: position in 4, record size in 2, line count in 2. The
  // first record follows 100 program bytes at 101, and the second at 101 + 6 = 107.
  EXPECT_EQ(std::vector<uint8_t>(index, index + 16),
            (std::vector<uint8_t>{101, 0, 0, 0, 6, 0, 3, 0, 107, 0, 0, 0, 2, 0, 1, 0}));
  // The trailer starts after 8 bytes of records and 16 of index.
  const uint8_t* trailer = data.data() + 24;
  EXPECT_EQ(std::string(trailer, trailer + 12), "DOC         ");
  // The 12-byte name and 35-byte title come to 47, where the index position begins. Four bytes on
  // stands the 2 for two pages.
  EXPECT_EQ(trailer[47], 109) << "the index at position 100 + 8 + 1";
  EXPECT_EQ(trailer[51], 2);
}

}  // namespace
}  // namespace txdocstest
