// Records decode from and encode to their exact bytes, and a written help
// file has the layout the readers rely on.
#include <gtest/gtest.h>

#include <vector>

#include "helpfile/little_endian.hpp"
#include "helpfile/records.hpp"
#include "tests/support/help_book.hpp"

namespace {

using namespace helpfile;

// Checks the helpfile records at byte level, then uses them to walk through whole files built in
// memory; no machine is started. The record tests encode or decode fixed bytes, with field values
// chosen so that a swapped byte shows. The name tests fix the sort order that the name index
// depends on. The layout tests start at the header, follow its positions to the tables and from
// there to records, names and link texts, first for a stand-alone file and then for data bound to
// a program.
TEST(Records, HeaderFieldsAreLittleEndianAtTheirOffsets) {
  FileHeader h;
  h.screenCount = 0x0102;
  h.linkCount = 0x0304;
  h.nameIndexPos = 0x05060708;
  h.screenTablePos = 0x090A0B0C;
  h.linkTablePos = 0x0D0E0F10;
  auto b = h.encode();
  EXPECT_EQ(b[43], 0x1A);
  EXPECT_EQ((std::vector<uint8_t>(b.begin() + 44, b.end())),
            (std::vector<uint8_t>{100, 0, 0, 0, 0xFC, 0xFD, 0x02, 0x01, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05, 0x0C, 0x0B,
                                  0x0A, 0x09, 0x10, 0x0F, 0x0E, 0x0D}));
  FileHeader back = FileHeader::decode(b);
  EXPECT_EQ(back.magic, FileHeader::kMagic);
  EXPECT_EQ(back.screenCount, 0x0102);
  EXPECT_EQ(back.linkTablePos, 0x0D0E0F10u);
  // Entries are numbered from 1, so entry n lies n - 1 entry sizes into its table: 2 * 10 = 20 for
  // screens, 1 * 8 for links and 3 * 2 = 6 for the name index.
  EXPECT_EQ(h.screenEntryPos(3), 0x090A0B0Cu + 20);
  EXPECT_EQ(h.linkEntryPos(2), 0x0D0E0F10u + 8);
  EXPECT_EQ(h.nameIndexEntryPos(4), 0x05060708u + 6);
}

TEST(Records, TrailerCountsOnlyWithItsSignature) {
  BindTrailer t;
  t.headerPos = 0x1234;
  t.hotKey = 0x063B;
  auto b = t.encode();
  EXPECT_EQ(b[0], 0xFB);
  EXPECT_EQ(b[1], 0xFC);
  EXPECT_EQ(Read32(b, 2), 0x1234u);
  EXPECT_EQ(b[6], 0x3B);
  EXPECT_EQ(b[7], 0x06);
  EXPECT_EQ(b[51], 0x1A);
  EXPECT_TRUE(BindTrailer::decode(b).isTrailer());
  b[1] = 0xFD;
  EXPECT_FALSE(BindTrailer::decode(b).isTrailer());
}

TEST(Records, ScreenHeadKeepsASignedBoxType) {
  std::array<uint8_t, ScreenHead::kSize> b{3, 2, 10, 4, 0xFE, 0xFF, 0x1F, 0x17, 0x70, 2, 1};
  ScreenHead h = ScreenHead::decode(b);
  EXPECT_EQ(h.left, 3);
  EXPECT_EQ(h.top, 2);
  EXPECT_EQ(h.width, 10);
  EXPECT_EQ(h.lines, 4);
  // 0xFE 0xFF is the word 0xFFFE, which is -2 as a signed 16-bit number; read unsigned it would be
  // 65534.
  EXPECT_EQ(h.boxType, -2);
  EXPECT_EQ(h.textColor, 0x17);
  EXPECT_EQ(h.slotCount, 2);
  EXPECT_EQ(h.autoLink, 1);
  // Bytes 6 and 8 have no check of their own above; this round trip is what covers them.
  EXPECT_EQ(h.encode(), b);
}

TEST(Records, LinkSlotPositionIsLineTimes256PlusColumn) {
  std::array<uint8_t, LinkSlot::kSize> b{7, 3, 2, 0};
  LinkSlot s = LinkSlot::decode(b);
  EXPECT_EQ(s.column, 7);
  EXPECT_EQ(s.line, 3);
  EXPECT_EQ(s.linkNo, 2);
  EXPECT_EQ(s.position(), 3 * 256 + 7);
  EXPECT_EQ(s.encode(), b);
}

TEST(Records, EntriesRoundTrip) {
  ScreenEntry e{0x11223344, 0x55667788, 0x99AA};
  EXPECT_EQ(ScreenEntry::decode(e.encode()).namePos, 0x55667788u);
  EXPECT_EQ(ScreenEntry::decode(e.encode()).nameLen, 0x99AA);
  LinkEntry l{5, 0x01020304, 9};
  auto b = l.encode();
  EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.end())), (std::vector<uint8_t>{5, 0, 4, 3, 2, 1, 9, 0}));
}

struct NameOrder {
  const char* first;
  const char* second;
  int sign;
};

class ScreenNameOrder : public testing::TestWithParam<NameOrder> {};

TEST_P(ScreenNameOrder, ComparesBytesUnsignedShorterFirst) {
  int result = CompareScreenNames(GetParam().first, GetParam().second);
  // Reduces the result to -1, 0 or 1, so that the comparison is free to return a number of any
  // size.
  EXPECT_EQ((result > 0) - (result < 0), GetParam().sign) << GetParam().first << " / " << GetParam().second;
}

// Unsigned comparison puts Z, 0x5A, before 0x80; as a signed char 0x80 would be -128 and come
// first. The blank, 0x20, sorts before B, 0x42.
INSTANTIATE_TEST_SUITE_P(Names, ScreenNameOrder,
                         testing::Values(NameOrder{"INDEX", "INDEX", 0}, NameOrder{"INDEX", "INDEXES", -1},
                                         NameOrder{"INDEXES", "INDEX", 1}, NameOrder{"A B", "AB", -1},
                                         NameOrder{"Z", "\x80", -1}, NameOrder{"", "A", -1}));

TEST(Records, NameIndexListsScreensInNameOrder) {
  NameIndex index = NameIndex::sorted({"KEYS", "INDEX", "\x8E" "RGER", "INDEXES", "A"});
  // The entries count screens from 0: A, last in the list, has index 4 and comes first. screenOf
  // turns that into the screen number 5.
  EXPECT_EQ(index.entries, (std::vector<uint16_t>{4, 1, 3, 0, 2}));
  EXPECT_EQ(NameIndex::screenOf(index.entries[0]), 5);
}

// The layout of a written help file, found through the header's positions.
TEST(HelpFileLayout, AreasFollowEachOtherAsTheEditorWritesThem) {
  txtest::HelpBook book;
  book.screens = {{.name = "SECOND", .width = 20, .text = {"One", "", "Three"}, .links = {{3, 2, 1}}},
                  {.name = "FIRST", .width = 30, .text = {"Hello"}}};
  book.links = {{2, "go"}};
  std::vector<uint8_t> f = txtest::HelpFileBytes(book);
  FileHeader h = FileHeader::decode(std::span<const uint8_t>(f).first<FileHeader::kSize>());
  EXPECT_EQ(h.screenCount, 2);
  EXPECT_EQ(h.linkCount, 1);
  ScreenEntry first = ScreenEntry::decode(std::span<const uint8_t>(f).subspan(h.screenEntryPos(1)).first<10>());
  EXPECT_EQ(first.recordPos, 66u);
  // head, one slot, three line lengths, "One" and "Three" stored plainly
  std::vector<uint8_t> record(f.begin() + 66, f.begin() + 66 + 11 + 4 + 3 + 8);
  EXPECT_EQ(record[9], 1);  // slotCount
  EXPECT_EQ(record[3], 3);  // lines
  // The slot stores its column before its line while the book gives the line first, so {3, 2, 1}
  // becomes 2, 3, 1, 0. The line lengths 3, 0, 5 follow; an empty line keeps its length byte.
  EXPECT_EQ((std::vector<uint8_t>(record.begin() + 11, record.begin() + 18)),
            (std::vector<uint8_t>{2, 3, 1, 0, 3, 0, 5}));
  EXPECT_EQ(std::string(record.begin() + 18, record.end()), "OneThree");
  EXPECT_EQ(std::string(f.begin() + first.namePos, f.begin() + first.namePos + first.nameLen), "SECOND");
  EXPECT_EQ(Read16(f, h.nameIndexEntryPos(1)), 1);  // FIRST is screen 2
  EXPECT_EQ(Read16(f, h.nameIndexEntryPos(2)), 0);
  EXPECT_EQ(h.screenTablePos, h.nameIndexPos + 4);
  LinkEntry link = LinkEntry::decode(std::span<const uint8_t>(f).subspan(h.linkEntryPos(1)).first<8>());
  EXPECT_EQ(link.target, 2);
  // Two screen entries of 10 bytes each lie between the start of the screen table and the first
  // link text. The link table comes last, its single 8-byte entry ending the file.
  EXPECT_EQ(link.textPos, h.screenTablePos + 20);
  EXPECT_EQ(h.linkTablePos + 8, f.size());
}

TEST(HelpFileLayout, BoundDataCountsPositionsFromTheProgramStart) {
  std::vector<uint8_t> program(300, 0x90);
  txtest::HelpBook book;
  book.screens = {{.name = "ONLY", .text = {"x"}}};
  std::vector<uint8_t> f = txtest::BoundProgramBytes(program, book, 0x063B, "Ctrl-LeftShift-F1");
  BindTrailer t = BindTrailer::decode(std::span<const uint8_t>(f).last<BindTrailer::kSize>());
  EXPECT_TRUE(t.isTrailer());
  EXPECT_EQ(t.headerPos, 300u);
  EXPECT_EQ(t.hotKey, 0x063B);
  // The name field is padded with blanks to 43 characters, here 17 + 26.
  EXPECT_EQ(std::string(t.hotKeyName.begin(), t.hotKeyName.end()), "Ctrl-LeftShift-F1" + std::string(26, ' '));
  FileHeader h = FileHeader::decode(std::span<const uint8_t>(f).subspan(300).first<FileHeader::kSize>());
  ScreenEntry e = ScreenEntry::decode(std::span<const uint8_t>(f).subspan(h.screenEntryPos(1)).first<10>());
  EXPECT_EQ(e.recordPos, 300u + 66);
  EXPECT_GE(h.nameIndexPos, 300u);
  // Without links the link table is empty, so the 52-byte trailer begins at the table's position.
  EXPECT_EQ(f.size(), h.linkTablePos + 52);
}

}  // namespace
