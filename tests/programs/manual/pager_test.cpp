// The pager: its frame, scrolling and clamping, the page indicator, the
// page-number prompt, and the two-slot store behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/manual/page_store.hpp"
#include "programs/manual/store_filling.hpp"
#include "tests/programs/manual/docs_fixture.hpp"

namespace txdocstest {
namespace {

// The resize pads a short text and would also cut a long one, so the result is always 80
// characters, like a screen row.
std::string Padded(const std::string& text) {
  std::string line = text;
  line.resize(80, ' ');
  return line;
}

// What row 2 to 24 show: numbered pages of 60 lines, virtual line v of the manual.
std::string VirtualLine(int v) {
  int page = (v - 1) / 64 + 1;
  int line = (v - 1) % 64 + 1;
  if (line == 64) return std::string(80, '=');
  if (line > 60) return std::string(80, ' ');
  return Padded("P" + std::to_string(page) + " L" + std::to_string(line));
}

// Five pages make 320 virtual lines. The view is described by top, the number of the line just
// above row 2, and a test states the top it expects after its keys.
class PagerTest : public testing::Test {
 protected:
  void SetUp() override { docs.bind(NumberedPages(kPages, 60)); }
  // Runs into the pager and on with keys; the view must start after line top.
  void expectView(const std::string& keys, int top, const std::string& indicator) {
    // A false result means that TXDOCS is still waiting for a key, so the screen read below is the
    // pager's own.
    EXPECT_FALSE(docs.run(std::string(kIntoPager) + keys)) << keys;
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(docs.row(r), VirtualLine(top + r - 1)) << keys << ", row " << r;
    EXPECT_EQ(docs.text(1, 67, 3), indicator) << keys;
  }
  static constexpr int kPages = 5;
  DocsMachine docs;
};

TEST_F(PagerTest, TheFrameShowsTitlePageCountAndKeys) {
  EXPECT_FALSE(docs.run(kIntoPager));
  // The parts add up to the full row: 1 blank, 35 columns of title, 25 blanks and 19 columns of
  // page indicator.
  EXPECT_EQ(docs.row(1), " " + txmanual::CentredTitle("Test Manual") + std::string(25, ' ') + "Page  1   of   5   ");
  EXPECT_EQ(docs.attribute(1, 80), 112);
  EXPECT_EQ(docs.row(25), Padded(" " + std::string("     Up  Dn  PgUp  PgDn  Home  End          F1-Page#        Esc-Quit")));
  EXPECT_EQ(docs.attribute(2, 1), 7);
  EXPECT_EQ(docs.attribute(24, 80), 7);
}

TEST_F(PagerTest, HomeNeverShowsLineOneOfPageOne) { expectView("Down Down Home", 1, " 1 "); }

TEST_F(PagerTest, EndNeverShowsTheLastSeparator) { expectView("End", kPages * 64 - 24, " 5 "); }

// PgDn in the middle moves to 23 and the next PgUp returns to 1. The keys around them find the
// view already at its limit.
TEST_F(PagerTest, UpAndPgUpStopAtTheStart) { expectView("Up PgUp PgDn PgUp PgUp Up", 1, " 1 "); }

TEST_F(PagerTest, DownAndPgDnStopAtTheEnd) {
  std::string keys = "End Down PgDn Down";
  expectView(keys, kPages * 64 - 24, " 5 ");
}

TEST_F(PagerTest, TheIndicatorCountsTheBottomRowsPage) {
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "Down ";
  expectView(keys, 41, " 2 ");
  EXPECT_EQ(docs.row(24), std::string(80, '='));
}

TEST_F(PagerTest, PgDnFromTheStartBringsRow24ToRow2) { expectView("PgDn", 23, " 1 "); }

TEST_F(PagerTest, F1BringsLineOneOfThatPageToRow2) { expectView("F1 5 Enter", 4 * 64, " 5 "); }

TEST_F(PagerTest, F1WithoutANumberRedrawsInPlace) {
  // Zero, an empty field, letters and a lone minus followed by Esc all leave top at 23. Esc closes
  // just the prompt here and not the pager.
  const char* fields[] = {"F1 0 Enter", "F1 Enter", "F1 \"ab\" Enter", "F1 - Esc"};
  for (const char* f : fields) {
    SetUp();
    expectView(std::string("PgDn ") + f, 23, " 1 ");
    EXPECT_EQ(docs.row(25).substr(0, 10), "      Up  ") << f << ": the status line is written again";
  }
}

TEST_F(PagerTest, F1AboveThePageCountShowsTheEnd) {
  // Page 6 would need top 320, which is past the limit of 296.
  expectView("F1 6 Enter", kPages * 64 - 24, " 5 ");
  SetUp();
  expectView("F1 \"999\" Enter", kPages * 64 - 24, " 5 ");
}

TEST_F(PagerTest, F1WithANegativeNumberShowsTheBeginning) {
  // Three page steps lead to top 67 first, so a return to 1 is a real move. A negative number
  // differs in this from 0, which leaves the view where it is.
  expectView("PgDn PgDn PgDn F1 \"-3\" Enter", 1, " 1 ");
}

TEST_F(PagerTest, ThePageNumberPromptOverwritesItsField) {
  // There is no Enter, so the run stops with the prompt open. The field covers columns 41 to 43:
  // the 4 finds the cursor held on the last column and replaces the 3.
  EXPECT_FALSE(docs.run(std::string(kIntoPager) + "F1 \"1234\""));
  EXPECT_EQ(docs.text(10, 22, 18), "Enter Page Number:");
  EXPECT_EQ(docs.text(10, 41, 3), "124");
  EXPECT_EQ(docs.attribute(10, 41), 112);
  EXPECT_EQ(docs.text(9, 20, 1), "\xDA");
  EXPECT_EQ(docs.text(11, 60, 1), "\xD9");
  EXPECT_EQ(docs.cursorRow(), 10);
  EXPECT_EQ(docs.cursorColumn(), 43);
}

TEST_F(PagerTest, EscLeavesForTheMenuAndTheViewStartsAgainAtTheTop) {
  EXPECT_FALSE(docs.run(std::string(kIntoPager) + "PgDn Esc"));
  EXPECT_EQ(docs.text(8, 28, 26), "1) - View Manual on Screen");
  expectView("PgDn Esc 1", 1, " 1 ");
}

TEST(OnePageManualTest, ShowsItsPageAndStopsAtItsEnd) {
  DocsMachine docs;
  docs.bind(NumberedPages(1, 60));
  EXPECT_FALSE(docs.run("Enter 1 End"));
  EXPECT_EQ(docs.text(1, 62, 16), "Page  1   of   1");
  EXPECT_EQ(docs.row(2), Padded("P1 L41"));
  EXPECT_EQ(docs.row(21), Padded("P1 L60"));
  EXPECT_EQ(docs.row(24), std::string(80, ' '));
  EXPECT_FALSE(docs.run("Enter 1 PgDn Home"));
  EXPECT_EQ(docs.row(2), Padded("P1 L2"));
}

// The store: which pages are read and which are copied from the other slot.
class StoreFillingTest : public testing::Test {
 protected:
  int fill(int top, int pages = 10) {
    return manual::FillStore(store, top, pages, [this](int page, int slot) {
      loads.push_back({page, slot});
      for (int i = 1; i <= 63; ++i) store.setSlotLine(slot, i, "page " + std::to_string(page));
    });
  }
  struct Load {
    int page, slot;
    bool operator==(const Load&) const = default;
  };
  manual::PageStore store;
  std::vector<Load> loads;
};

TEST_F(StoreFillingTest, TheFirstFillReadsTwoPages) {
  EXPECT_EQ(fill(1), 0);
  EXPECT_EQ(loads, (std::vector<Load>{{1, 1}, {2, 2}}));
}

TEST_F(StoreFillingTest, MovingDownAPageCopiesSlotTwoAndReadsOnlyTheNext) {
  fill(1);
  loads.clear();
  // Top 74 lies in page 2, so page 2 has to be in slot 1 and page 3 behind it.
  EXPECT_EQ(fill(64 + 10), 64);
  EXPECT_EQ(loads, (std::vector<Load>{{3, 2}}));
  EXPECT_EQ(store.line(1), Padded("page 2"));
  EXPECT_EQ(store.line(65), Padded("page 3"));
  EXPECT_EQ(store.line(64), std::string(80, '='));
}

TEST_F(StoreFillingTest, MovingUpAPageCopiesSlotOneAndReadsOnlyThePageBefore) {
  fill(2 * 64 + 10);
  loads.clear();
  // The slots held pages 3 and 4. Page 3 must be copied to slot 2 before page 2 is read into slot
  // 1, or it would be overwritten.
  EXPECT_EQ(fill(2 * 64 - 1), 64);
  EXPECT_EQ(loads, (std::vector<Load>{{2, 1}}));
  EXPECT_EQ(store.line(1), Padded("page 2"));
  EXPECT_EQ(store.line(65), Padded("page 3"));
  EXPECT_EQ(store.line(128), std::string(80, '='));
}

TEST_F(StoreFillingTest, TheLastPageIsHeldInSlotTwo) {
  // Top 616 lies in page 10, and there is no page 11 to follow it. The store therefore starts one
  // page earlier, after 8 * 64 = 512 lines.
  EXPECT_EQ(fill(10 * 64 - 24), 8 * 64);
  EXPECT_EQ(loads, (std::vector<Load>{{9, 1}, {10, 2}}));
}

TEST_F(StoreFillingTest, AOnePageManualNeverAsksForPageZero) {
  // Holding the last page in slot 2 would call for page 0 in slot 1. With one page the store
  // starts at page 1, and slot 2 is not read.
  EXPECT_EQ(fill(40, 1), 0);
  EXPECT_EQ(loads, (std::vector<Load>{{1, 1}}));
}

TEST_F(PagerTest, PagingDownThroughTheManualShowsEveryLine) {
  std::string keys;
  // Ten steps of 22 lead from 1 to 221, and the six steps back in the second run lead to 221 - 132
  // = 89. Both ways cross page borders, so the store has to move its pages down and up again.
  for (int i = 0; i < 10; ++i) keys += "PgDn ";
  expectView(keys, 221, " 4 ");
  SetUp();
  keys += "PgUp PgUp PgUp PgUp PgUp PgUp";
  expectView(keys, 89, " 2 ");
}

}  // namespace
}  // namespace txdocstest
