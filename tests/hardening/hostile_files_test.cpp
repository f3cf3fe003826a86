// Help files damaged one field at a time, shown by the viewer routine: each
// gives a clear error code with the host's screen untouched, or a window
// drawn from what could be read that the keys move around in and Esc takes
// away again; never a crash or a hang. Where the damage is in the name
// index, the resident viewer's context lookup shows its screen for a word.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/hardening/help_image.hpp"
#include "tests/hardening/hostile_viewing.hpp"

namespace {

using hardening::AttrAt;
using hardening::CharAt;
using hardening::HelpImage;
using hardening::TextAt;
using hardening::ViewerPc;

constexpr uint8_t kTopLeftSingle = 0xDA;

// Screen 1 at row 3, column 5 with two links; screen 2 at row 8, column 10.
txtest::HelpBook TwoScreens() {
  txtest::HelpBook book;
  book.screens = {
      {.name = "MAIN", .left = 5, .top = 3, .width = 30, .text = {"First line", "Second line"},
       .links = {{1, 1, 1}, {2, 1, 2}}},
      {.name = "NEXT", .left = 10, .top = 8, .width = 20, .text = {"Next screen"}},
  };
  book.links = {{2, "First"}, {1, "Second"}};
  return book;
}

// Every key the viewer knows, ending back on screen 1.
const std::string kKeys = "Tab Down Down Up Up Right Left S-Tab Space F S Enter PgUp PgDn Enter Tab PgUp";

using Damage = std::function<void(HelpImage&)>;
using Seen = std::function<void(const pc::TextScreen&)>;

struct HostileCase {
  const char* what;
  Damage damage;
  int16_t erFlag;  // what the routine returns: an error code, or 0 after Esc
  Seen seen;       // while the viewing runs (unused for an error)
  int16_t scrn = 1;
  const char* word = nullptr;  // looked up by the context lookup, which shows
  int16_t shownForWord = 0;    // this screen for it
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

void WindowAtItsPlace(const pc::TextScreen& s) {
  EXPECT_EQ(CharAt(s, 3, 5), kTopLeftSingle);
  EXPECT_EQ(TextAt(s, 4, 7, 10), "First line");
}
void HostScreenShows(const pc::TextScreen& s) { EXPECT_TRUE(hardening::ShowsHostScreen(s)); }
Seen CornerAt(int row, int column) {
  return [row, column](const pc::TextScreen& s) { EXPECT_EQ(CharAt(s, row, column), kTopLeftSingle); };
}

uint32_t PastTheEnd(const HelpImage& image) { return image.size() + 1000; }

const HostileCase kCases[] = {
    // ---- refused: a clear error code, nothing drawn ----
    {"screenCount 0", [](HelpImage& f) { f.put16(hardening::kScreenCountAt, 0); }, -2, nullptr},
    {"screenCount negative as signed", [](HelpImage& f) { f.put16(hardening::kScreenCountAt, 0x8000); }, -2, nullptr},
    {"screenCount -1 as signed", [](HelpImage& f) { f.put16(hardening::kScreenCountAt, 0xFFFF); }, -2, nullptr},
    {"screen past screenCount", [](HelpImage&) {}, -2, nullptr, 3},
    {"magic damaged", [](HelpImage& f) { f.put16(48, 0xFDFD); }, -1, nullptr},
    {"empty file", [](HelpImage& f) { f.bytes().clear(); }, -1, nullptr},
    {"header cut short", [](HelpImage& f) { f.bytes().resize(60); }, -1, nullptr},
    // ---- drawn from what could be read ----
    {"undamaged", [](HelpImage&) {}, 0, WindowAtItsPlace, 1, "NEXT", 2},
    {"screenCount 32767, only two screens there",
     [](HelpImage& f) { f.put16(hardening::kScreenCountAt, 0x7FFF); }, 0, WindowAtItsPlace},
    // Every entry reads as zeros: the record at position 0 is the header, whose
    // banner characters put the window far off the screen.
    {"screen table past the end", [](HelpImage& f) { f.put32(hardening::kScreenTablePosAt, PastTheEnd(f)); }, 0,
     HostScreenShows},
    {"screen table at 4 GB", [](HelpImage& f) { f.put32(hardening::kScreenTablePosAt, 0xFFFFFFF0); }, 0,
     HostScreenShows},
    {"record past the end", [](HelpImage& f) { f.put32(f.entryOf(1), PastTheEnd(f)); }, 0,
     // A head of zeros: a window of no lines and no columns at row 0, column 0.
     [](const pc::TextScreen& s) { EXPECT_EQ(AttrAt(s, 1, 1), 0); EXPECT_EQ(CharAt(s, 3, 5), 0x43); }},
    {"slotCount 0", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadSlotCount, 0); }, 0,
     CornerAt(3, 5)},
    {"slotCount 255", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadSlotCount, 255); }, 0,
     CornerAt(3, 5)},
    {"lines 0", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadLines, 0); }, 0,
     [](const pc::TextScreen& s) { EXPECT_EQ(CharAt(s, 3, 5), kTopLeftSingle); EXPECT_EQ(CharAt(s, 4, 5), 0xC0); }},
    {"lines 255", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadLines, 255); }, 0, CornerAt(3, 5)},
    {"width 0", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadWidth, 0); }, 0,
     [](const pc::TextScreen& s) { EXPECT_EQ(CharAt(s, 3, 5), kTopLeftSingle); EXPECT_EQ(CharAt(s, 3, 6), 0xBF); }},
    {"width 1", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadWidth, 1); }, 0,
     [](const pc::TextScreen& s) { EXPECT_EQ(CharAt(s, 3, 5), kTopLeftSingle); EXPECT_EQ(CharAt(s, 3, 7), 0xBF); }},
    {"width 255", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadWidth, 255); }, 0, WindowAtItsPlace},
    {"window off the screen", [](HelpImage& f) {
       f.put8(f.recordOf(1) + hardening::kHeadTop, 200);
       f.put8(f.recordOf(1) + hardening::kHeadLeft, 200);
     }, 0, HostScreenShows},
    {"window past the right edge", [](HelpImage& f) { f.put8(f.recordOf(1) + hardening::kHeadLeft, 70); }, 0,
     CornerAt(3, 70)},
    {"window at row 0, column 0", [](HelpImage& f) {
       f.put8(f.recordOf(1) + hardening::kHeadTop, 0);
       f.put8(f.recordOf(1) + hardening::kHeadLeft, 0);
     }, 0, [](const pc::TextScreen& s) { EXPECT_EQ(TextAt(s, 1, 2, 10), "First line"); }},
    {"link on line 0", [](HelpImage& f) { f.put8(f.slotOf(1, 1) + 1, 0); }, 0,
     [](const pc::TextScreen& s) { EXPECT_EQ(TextAt(s, 4, 7, 10), "First line"); }},
    {"link beyond lines", [](HelpImage& f) { f.put8(f.slotOf(1, 2) + 1, 200); }, 0, WindowAtItsPlace},
    {"links far apart on lines 1 and 255", [](HelpImage& f) { f.put8(f.slotOf(1, 2) + 1, 255); }, 0,
     WindowAtItsPlace},
    {"link at column 0", [](HelpImage& f) { f.put8(f.slotOf(1, 1), 0); }, 0, WindowAtItsPlace},
    {"link at column 255", [](HelpImage& f) { f.put8(f.slotOf(1, 1), 255); }, 0, CornerAt(3, 5)},
    {"link number past the link table", [](HelpImage& f) { f.put16(f.slotOf(1, 1) + 2, 60000); }, 0,
     WindowAtItsPlace},
    {"link text of 255 bytes", [](HelpImage& f) {
       // The second link's text runs on over the link table and past the end.
       f.put16(f.linkEntryOf(2) + 6, 255);
     }, 0, [](const pc::TextScreen& s) { EXPECT_EQ(TextAt(s, 5, 7, 6), "Second"); }},
    {"link text past the end", [](HelpImage& f) { f.put32(f.linkEntryOf(1) + 2, PastTheEnd(f)); }, 0,
     // Unread text shows as blanks.
     [](const pc::TextScreen& s) { EXPECT_EQ(TextAt(s, 4, 7, 10), "      line"); }},
    {"link target 0", [](HelpImage& f) { f.put16(f.linkEntryOf(1), 0); }, 0, WindowAtItsPlace},
    {"link target past the last screen", [](HelpImage& f) { f.put16(f.linkEntryOf(1), 500); }, 0,
     WindowAtItsPlace},
    {"link target negative", [](HelpImage& f) { f.put16(f.linkEntryOf(1), 0x8001); }, 0, WindowAtItsPlace},
    {"line lengths past the end", [](HelpImage& f) {
       // Head and slots copied to the very end: the lines read nothing and stay empty.
       std::vector<uint8_t> headAndSlots(f.bytes().begin() + f.recordOf(1), f.bytes().begin() + f.slotOf(1, 3));
       uint32_t end = f.size();
       f.bytes().insert(f.bytes().end(), headAndSlots.begin(), headAndSlots.end());
       f.put32(f.entryOf(1), end);
     }, 0, [](const pc::TextScreen& s) { EXPECT_EQ(TextAt(s, 4, 7, 10), "First     "); }},
    {"name index and link table past the end", [](HelpImage& f) {
       f.put32(hardening::kNameIndexPosAt, PastTheEnd(f));
       f.put32(hardening::kLinkTablePosAt, PastTheEnd(f));
     }, 0, WindowAtItsPlace},
    // ---- the name index, as the context lookup reads it ----
    {"name index not sorted", [](HelpImage& f) {
       f.put16(f.header().nameIndexPos, 1);
       f.put16(f.header().nameIndexPos + 2, 0);
     }, 0, WindowAtItsPlace, 1, "NEXT", 2},
    {"name index not sorted, the other name", [](HelpImage& f) {
       f.put16(f.header().nameIndexPos, 1);
       f.put16(f.header().nameIndexPos + 2, 0);
     }, 0, WindowAtItsPlace, 1, "MAIN", 1},
    {"name index names a screen twice", [](HelpImage& f) { f.put16(f.header().nameIndexPos, 1); }, 0,
     WindowAtItsPlace, 1, "NEXT", 2},
    {"name index names a screen twice, the other not found", [](HelpImage& f) {
       f.put16(f.header().nameIndexPos + 2, 0);
     }, 0, WindowAtItsPlace, 1, "NEXT", 1},
    {"name index names screens that are not there", [](HelpImage& f) {
       f.put16(f.header().nameIndexPos, 0xFFFF);
       f.put16(f.header().nameIndexPos + 2, 0x7FFF);
     }, 0, WindowAtItsPlace, 1, "NEXT", 1},
    {"name index past the end", [](HelpImage& f) { f.put32(hardening::kNameIndexPosAt, PastTheEnd(f)); }, 0,
     WindowAtItsPlace, 1, "NEXT", 1},
    {"screen name past the end", [](HelpImage& f) { f.put32(f.entryOf(2) + 4, PastTheEnd(f)); }, 0,
     WindowAtItsPlace, 1, "NEXT", 1},
    {"screen name of 65535 bytes", [](HelpImage& f) { f.put16(f.entryOf(2) + 8, 0xFFFF); }, 0, WindowAtItsPlace,
     1, "NEXT", 1},
};

class HostileFile : public testing::TestWithParam<std::tuple<HostileCase, bool>> {};

TEST_P(HostileFile, GivesAnErrorOrAWindowAndEscGivesTheScreenBack) {
  const auto& [c, mouseBuild] = GetParam();
  HelpImage image = HelpImage::Of(TwoScreens());
  c.damage(image);

  ViewerPc during;
  during.writeFile("HELP.HLP", image.bytes());
  if (c.word) {
    EXPECT_EQ(during.screenShownFor(c.word), c.shownForWord);
  }
  hardening::Viewing seen = during.view(c.scrn, kKeys, mouseBuild);
  if (c.erFlag != 0) {
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.erFlag, c.erFlag);
    EXPECT_EQ(seen.openFiles, 0);
    EXPECT_TRUE(hardening::ShowsHostScreen(seen.screen));
    return;
  }
  ASSERT_FALSE(seen.ended) << "the viewing goes on until Esc";
  c.seen(seen.screen);

  ViewerPc after;
  after.writeFile("HELP.HLP", image.bytes());
  hardening::Viewing left = after.view(c.scrn, kKeys + " Esc", mouseBuild);
  EXPECT_TRUE(left.ended);
  EXPECT_EQ(left.erFlag, 0);
  EXPECT_EQ(left.openFiles, 0);
  EXPECT_TRUE(hardening::ShowsHostScreen(left.screen));
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, testing::Combine(testing::ValuesIn(kCases), testing::Bool()));

}  // namespace
