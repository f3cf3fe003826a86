// txhc --html and --text: the page names, the text of each screen as the
// viewer shows it, and the refusals. The pages themselves are checked in a
// browser (web/site_test.py).
#include <gtest/gtest.h>

#include "tests/tools/tool_fixture.hpp"
#include "tools/web_export/page_names.hpp"

namespace txtest {
namespace {

class SiteExport : public ToolTest {
 protected:
  // Page files are read as bytes and turned into a string unchanged, so the tests can search them
  // for UTF-8 text.
  std::string text(const std::string& name) const {
    std::vector<uint8_t> b = bytes(name);
    return std::string(b.begin(), b.end());
  }
};

// The shade character takes three bytes in UTF-8, so it is appended as a string for each cell:
// Shade(80) is 80 cells but 240 bytes.
std::string Shade(int cells) {
  std::string shade;
  for (int k = 0; k < cells; ++k) shade += "\u2592";
  return shade;
}

// Screen names are in mixed case and the links to them in upper case, so the tests also show that
// names are matched and listed in upper case. The "&" tests HTML escaping, and the last name has
// characters that cannot go into a page name.
const char* kSource =
    "WINDOW 3 2 20 2\nBOX 2\nCOLORS 31 27 30\nAUTOLINK OFF\n"
    "SCREEN One\nTEXT\n [Two & more>TWO & MORE]\nEND\n"
    "SCREEN Two & more\nTEXT\n back to [one>ONE]\nEND\n"
    "SCREEN \u00C7a \u2592\nTEXT\n Named in CP 437.\nEND\n";

// Stems are lower case, with each run of other characters turned into one hyphen. A stem already
// taken gets a number in list order: "A & B" takes "a-b", so "A/B" becomes "a-b-2". INDEX starts
// at "index-2" because the index page owns "index", and a name with nothing usable becomes
// "screen".
TEST(PageStems, NamesBecomeSafeDistinctStems) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> stems;
  };
  const Case cases[] = {
      {{"CONTENTS", "KEYS"}, {"contents", "keys"}},
      {{"TOUR", "TOUR 2", "TOUR-2"}, {"tour", "tour-2", "tour-2-2"}},
      {{"A & B", "A/B", "A..B!"}, {"a-b", "a-b-2", "a-b-3"}},
      {{"INDEX", "", "???"}, {"index-2", "screen", "screen-2"}},
      {{"\xC8\xCD\xBC", "UNDER_SCORE"}, {"screen", "under_score"}},
  };
  for (const Case& c : cases) EXPECT_EQ(webexport::PageStems(c.names), c.stems);
}

TEST_F(SiteExport, TextGivesEachScreenAsTheViewerShowsIt) {
  writeText("in.txh", kSource);
  ToolRun run = txhc({"--text", path("out"), path("in.txh")});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string one = text("out/one.txt");
  std::vector<std::string> rows;
  for (size_t at = 0; at < one.size(); at = one.find('\n', at) + 1) rows.push_back(one.substr(at, one.find('\n', at) - at));
  // The screen has 25 rows, and the checks below index up to row 24, so a wrong count must stop
  // the test.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], Shade(80));
  // Row 3: the double box's border at column 3, the link's text inside it.
  EXPECT_EQ(rows[2], Shade(2) + "\u2551  Two & more        \u2551" + Shade(56));
  EXPECT_EQ(rows[24], Shade(80));
  EXPECT_TRUE(exists("out/two-more.txt"));
}

TEST_F(SiteExport, HtmlLinksEveryScreenFromTheIndex) {
  writeText("in.txh", kSource);
  // The source is compiled first and the export then reads the help file. Other tests here export
  // straight from source, so both kinds of input are covered.
  ASSERT_EQ(txhc({path("in.txh"), path("in.hlp")}).status, 0);
  ToolRun run = txhc({"--html", path("site"), path("in.hlp")});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string index = text("site/index.html");
  EXPECT_NE(index.find("<a href=\"one.html\">ONE</a>"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"two-more.html\">TWO &amp; MORE</a>"), std::string::npos);
  // Only the letter A of this name can be used in a stem, hence "a.html", while the visible text
  // keeps the full name.
  EXPECT_NE(index.find("<a href=\"a.html\">\u00C7A \u2592</a>"), std::string::npos);
  EXPECT_NE(text("site/a.html").find("<title>\u00C7A \u2592</title>"), std::string::npos);
  std::string one = text("site/one.html");
  // The class a1E carries the link's attribute in hex: 1Eh is 30, the third number of the COLORS
  // line. The first link also takes the focus when the page opens.
  EXPECT_NE(one.find("<a href=\"two-more.html\" class=\"a1E s0F first\" autofocus>"), std::string::npos);
  EXPECT_EQ(one.find("http"), std::string::npos);  // nothing from another site
}

TEST_F(SiteExport, OptionsTakeTheirValuesJoined) {
  writeText("in.txh", kSource);
  // The capture is seven header bytes and 2000 pairs of character and attribute, 4007 bytes in
  // all. The header's last two bytes, A0h 0Fh, are 4000 in little-endian order, the length of the
  // pairs.
  std::vector<uint8_t> capture{0xFD, 0x00, 0xB8, 0, 0, 0xA0, 0x0F};
  for (int k = 0; k < 2000; ++k) capture.insert(capture.end(), {'*', 0x4E});
  writeBytes("back.bld", capture);
  ToolRun run = txhc({"--html=" + path("site"), path("in.txh"), "--background=" + path("back.bld")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Cells outside the window come from the capture: asterisks, with its attribute 4Eh as class
  // a4E.
  EXPECT_NE(text("site/one.html").find("<pre class=\"screen a4E\">****"), std::string::npos);
  ASSERT_EQ(txhc({"--text=" + path("text"), path("in.txh")}).status, 0);
  EXPECT_TRUE(exists("text/one.txt"));
}

TEST_F(SiteExport, RefusalsWriteNothing) {
  writeText("in.txh", kSource);
  writeText("bad.bld", "not a capture");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 marks a faulty command line and 1 an input that cannot be used. An empty message
  // means that only the status is checked. The "--back" row shows that a shortened option name is
  // refused rather than completed.
  const Case cases[] = {
      {{"--html", path("site")}, 2, "txhc: --html needs DIR and INPUT: txhc --html DIR INPUT\n"},
      {{"--html", path("site"), path("in.txh"), "--background"}, 2, "txhc: --background needs NAME.BLD\n"},
      {{"--text", path("site"), path("in.txh"), "--back"}, 2,
       "txhc: --text: unknown option --back; it takes --background NAME.BLD\n"},
      {{"--html", path("site"), path("in.txh"), "--background", path("bad.bld")}, 1,
       "txhc: " + path("bad.bld") + ": not a screen capture (a .BLD file of 4007 bytes that begins with FDh)\n"},
      {{"--html", path("site"), path("bad.bld")}, 1, ""},
  };
  for (const Case& c : cases) {
    ToolRun run = txhc(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1];
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message);
    }
    // The cases share one folder, and each names "site" as its DIR, so the check after each case
    // shows that not even the output folder was created.
    EXPECT_FALSE(exists("site"));
  }
}

}  // namespace
}  // namespace txtest
