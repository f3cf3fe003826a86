// PC attributes as terminal colour pairs and video attributes.
#include <gtest/gtest.h>

#include <curses.h>

#include <set>

#include "host/paint/cell_look.hpp"
#include "host/paint/colours.hpp"

namespace {

using host::ColourDepth;
using host::cursesLook;
using host::lookOfAttribute;
using host::pairColours;

// One attribute byte and what curses should be given for it. In the byte, bits 0-3 are the
// foreground, bits 4-6 the background and bit 7 blink. The PC counts blue as 1 and red as 4,
// curses the other way round, so the colours are written with the curses names.
struct ColourCase {
  uint8_t attribute;
  ColourDepth depth;
  short foreground, background;  // ncurses colours of the pair (ignored for None)
  unsigned attributes;
  bool blank;
};

class ColourCases : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourCases, MapToAPairAndAttributes) {
  const ColourCase& c = GetParam();
  host::CursesLook look = cursesLook(lookOfAttribute(c.attribute, false), c.depth);
  EXPECT_EQ(look.attributes, c.attributes);
  EXPECT_EQ(look.blank, c.blank);
  // Without colours there is no pair to look up, and pair 0 stands for the terminal's own colours.
  if (c.depth == ColourDepth::None) {
    EXPECT_EQ(look.pair, 0);
    return;
  }
  ASSERT_GE(look.pair, 1);
  ASSERT_LE(look.pair, host::pairCount(c.depth));
  // The pair number is turned back into its colours, so the table does not depend on how pairs are
  // numbered.
  host::PairColours p = pairColours(look.pair, c.depth);
  EXPECT_EQ(p.foreground, c.foreground);
  EXPECT_EQ(p.background, c.background);
}

// With sixteen colours an intense foreground is colour + 8; with eight it is the base colour and
// A_BOLD. So 0xCA, blink + red (4) + intense green (10), becomes green on red with bold and blink.
// Equal foreground and background make the cell blank, and its pair gets another foreground: white
// on black for 0x00, black on magenta for 0x55. With eight colours 0x19 differs from its
// background only by bold and is not blank, while 0x7F takes black on white so that it can be
// read.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourCases,
    testing::Values(
        ColourCase{0x07, ColourDepth::Sixteen, COLOR_WHITE, COLOR_BLACK, 0, false},
        ColourCase{0x1F, ColourDepth::Sixteen, COLOR_WHITE + 8, COLOR_BLUE, 0, false},
        ColourCase{0x4E, ColourDepth::Sixteen, COLOR_YELLOW + 8, COLOR_RED, 0, false},   // yellow on red
        ColourCase{0x36, ColourDepth::Sixteen, COLOR_YELLOW, COLOR_CYAN, 0, false},      // brown on cyan
        ColourCase{0x08, ColourDepth::Sixteen, COLOR_BLACK + 8, COLOR_BLACK, 0, false},  // dark grey
        ColourCase{0x9E, ColourDepth::Sixteen, COLOR_YELLOW + 8, COLOR_BLUE, A_BLINK, false},
        ColourCase{0xF0, ColourDepth::Sixteen, COLOR_BLACK, COLOR_WHITE, A_BLINK, false},
        ColourCase{0x00, ColourDepth::Sixteen, COLOR_WHITE, COLOR_BLACK, 0, true},       // invisible
        ColourCase{0x55, ColourDepth::Sixteen, COLOR_BLACK, COLOR_MAGENTA, 0, true},
        ColourCase{0x1F, ColourDepth::Eight, COLOR_WHITE, COLOR_BLUE, A_BOLD, false},
        ColourCase{0x07, ColourDepth::Eight, COLOR_WHITE, COLOR_BLACK, 0, false},
        ColourCase{0x08, ColourDepth::Eight, COLOR_BLACK, COLOR_BLACK, A_BOLD, false},
        ColourCase{0xCA, ColourDepth::Eight, COLOR_GREEN, COLOR_RED, A_BOLD | A_BLINK, false},
        ColourCase{0x19, ColourDepth::Eight, COLOR_BLUE, COLOR_BLUE, A_BOLD, false},
        ColourCase{0x7F, ColourDepth::Eight, COLOR_BLACK, COLOR_WHITE, A_BOLD, false},
        ColourCase{0x77, ColourDepth::Eight, COLOR_BLACK, COLOR_WHITE, 0, true},
        ColourCase{0x70, ColourDepth::None, 0, 0, A_REVERSE, false},
        ColourCase{0x0F, ColourDepth::None, 0, 0, A_BOLD, false},
        ColourCase{0x17, ColourDepth::None, 0, 0, 0, false}));

TEST(Colours, EveryPairUsedFitsTheTerminal) {
  for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
    std::set<short> pairs;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int a = 0; a < 256; ++a) {
      host::CursesLook look = cursesLook(lookOfAttribute(static_cast<uint8_t>(a), false), depth);
      pairs.insert(look.pair);
    }
    // xterm with 8 colours offers 64 pairs, pair 0 being the terminal's own.
    EXPECT_GE(*pairs.begin(), 1);
    // The set is sorted, so its first and last elements are the lowest and highest pair in use.
    EXPECT_LE(*pairs.rbegin(), host::pairCount(depth));
    // 64 pairs are numbered 0 to 63, which leaves 63 for the host; 16 foregrounds on 8 backgrounds
    // need at most 128.
    EXPECT_LT(host::pairCount(depth), depth == ColourDepth::Eight ? 64 : 129);
  }
}

// The arguments are whether there are colours, how many, and how many pairs. Pairs decide as well:
// 16 colours with 64 pairs fall back to Eight, and 8 colours with 16 pairs to None.
TEST(Colours, DepthFollowsWhatTheTerminalOffers) {
  EXPECT_EQ(host::depthFor(true, 256, 65536), ColourDepth::Sixteen);
  EXPECT_EQ(host::depthFor(true, 16, 256), ColourDepth::Sixteen);
  EXPECT_EQ(host::depthFor(true, 16, 64), ColourDepth::Eight);
  EXPECT_EQ(host::depthFor(true, 8, 64), ColourDepth::Eight);
  EXPECT_EQ(host::depthFor(true, 8, 16), ColourDepth::None);
  EXPECT_EQ(host::depthFor(false, 0, 0), ColourDepth::None);
}

TEST(MonochromeAdapter, ShowsUnderlineReverseIntenseAndInvisible) {
  struct Case {
    uint8_t attribute;
    host::PcLook look;
  };
  // A look is foreground, background, blink, underline. Colours mean nothing here: 0x17 shows as
  // plain 7 on 0 and 0x1E as its intense form, 15 on 0. 0x01 underlines, 0x09 is the same with the
  // intensity bit, and 0x70 reverses; bit 7 adds blink, as in 0xF0 and 0x87.
  for (const Case& c : {Case{0x07, {7, 0, false, false}}, Case{0x0F, {15, 0, false, false}},
                        Case{0x01, {7, 0, false, true}}, Case{0x09, {15, 0, false, true}},
                        Case{0x70, {0, 7, false, false}}, Case{0xF0, {0, 7, true, false}},
                        Case{0x00, {0, 0, false, false}}, Case{0x17, {7, 0, false, false}}, Case{0x1E, {15, 0, false, false}},
                        Case{0x87, {7, 0, true, false}}}) {
    EXPECT_EQ(lookOfAttribute(c.attribute, true), c.look) << int(c.attribute);
  }
  // Invisible is not a flag of its own: 0 on 0 has equal colours, which cursesLook turns into a
  // blank.
  EXPECT_TRUE(cursesLook(lookOfAttribute(0x00, true), ColourDepth::Sixteen).blank);
  EXPECT_TRUE(host::monochromeAttributes(pc::Display::Hercules));
  // This display is monochrome, yet its attributes are read as colours.
  EXPECT_FALSE(host::monochromeAttributes(pc::Display::VgaMonochromeInColourMode));
}

// A cell's pen has the renditions of its look, less those the terminal's ncv
// says it cannot show together with colours; without colours ncv does not
// apply.
TEST(CellLooks, LeaveOutTheRenditionsTheTerminalCannotShowWithColours) {
  struct Case {
    uint8_t attribute;
    bool monochromeAdapter;
    ColourDepth depth;
    int noColourVideo;
    uint8_t renditions;
  };
  // In terminfo's ncv, 2 is underline, 4 reverse, 8 blink and 32 bold. 0x8F is intense and
  // blinking, so with eight colours 32 leaves blink and 8 leaves bold. With ColourDepth::None the
  // same bits take nothing away.
  for (const Case& c : {Case{0x8F, false, ColourDepth::Eight, 0, host::kBold | host::kBlink},
                        Case{0x8F, false, ColourDepth::Eight, 32, host::kBlink},
                        Case{0x8F, false, ColourDepth::Eight, 8, host::kBold},
                        Case{0x01, true, ColourDepth::Sixteen, 0, host::kUnderline},
                        Case{0x01, true, ColourDepth::Sixteen, 2 | 4, 0},
                        Case{0x70, false, ColourDepth::None, 4, host::kReverse},
                        Case{0x8F, false, ColourDepth::None, 32 | 8, host::kBold | host::kBlink}}) {
    host::CellLooks looks(c.depth, c.monochromeAdapter, c.noColourVideo);
    // A screen cell has its attribute in the high byte and its character in the low one: 0x8F and
    // 'A' make 0x8F41.
    EXPECT_EQ(looks.of(static_cast<uint16_t>(c.attribute << 8 | 'A')).pen.renditions, c.renditions)
        << int(c.attribute) << " ncv " << c.noColourVideo;
  }
}

}  // namespace
