// Reading screens, links, names and the name index of an open help file by
// their absolute positions, and composing a screen's text lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpfile/open_help_file.hpp"
#include "helpfile/screen_reading.hpp"
#include "tests/helpfile/dos_machine.hpp"
#include "tests/support/help_book.hpp"

namespace {

using namespace helpfile;
using txtest::DosMachine;

txtest::HelpBook Book() {
  txtest::HelpBook book;
  book.screens = {
      {.name = "MAIN", .left = 3, .top = 2, .width = 12, .boxType = -2, .autoLink = true,
       .text = {"Start here", "", "   \xB3 box", "A long line that runs past the width"},
       .links = {{1, 1, 1}, {2, 5, 0}, {4, 8, 2}}},
      {.name = "KEYS", .width = 10, .text = {"Keys:", "Esc"}, .links = {{2, 1, 1}}},
      {.name = "INDEX", .width = 8, .text = {"No links"}},
  };
  book.links = {{2, "Start"}, {3, "to the index"}};
  return book;
}

struct Screen {
  ScreenRecord record;
  std::vector<std::string> lines;
  std::vector<LinkEntry> links;  // one per slot, empty entries for empty slots
  std::string name;
  std::vector<int16_t> errors;
};

// Reads screen n as a viewer does: entry, record, composed lines, links.
Screen ReadScreen(DosFiles& files, int16_t handle, const FileHeader& header, int n) {
  Screen s;
  int16_t error = 0;
  ScreenEntry entry = ReadScreenEntry(files, handle, header, n, error);
  s.errors.push_back(error);
  s.record = ReadScreenRecord(files, handle, entry, error);
  s.errors.push_back(error);
  s.name = ReadScreenName(files, handle, entry, error);
  s.errors.push_back(error);
  for (const std::string& stored : s.record.lines) s.lines.push_back(ComposeLine(stored, s.record.head.width));
  for (const LinkSlot& slot : s.record.slots) {
    LinkEntry link;
    if (slot.linkNo != 0) {
      link = ReadLinkEntry(files, handle, header, slot.linkNo, error);
      s.errors.push_back(error);
      PlaceLinkText(s.lines, slot, ReadLinkText(files, handle, link, error));
      s.errors.push_back(error);
    }
    s.links.push_back(link);
  }
  return s;
}

std::vector<Screen> ReadAll(const std::vector<uint8_t>& file, std::vector<uint16_t>* byName = nullptr) {
  DosMachine pc;
  pc.folder.write("HELP.EXE", file);
  std::vector<Screen> screens;
  pc.run([&](DosFiles& files) {
    int16_t handle = 0, erFlag = 0, type = 1;
    std::array<uint8_t, FileHeader::kSize> bytes{};
    TxOpenHelpFile(files, "HELP.EXE", handle, erFlag, type, bytes);
    ASSERT_EQ(erFlag, 0);
    FileHeader header = FileHeader::decode(bytes);
    for (int n = 1; n <= header.screenCount; ++n) screens.push_back(ReadScreen(files, handle, header, n));
    for (int k = 1; byName && k <= header.screenCount; ++k) {
      int16_t error = 0;
      byName->push_back(ReadNameIndexScreen(files, handle, header, k, error));
      EXPECT_EQ(error, 0);
    }
    files.close(handle, erFlag);
  });
  return screens;
}

void ExpectReadsOfBook(const std::vector<Screen>& s) {
  ASSERT_EQ(s.size(), 3u);
  const Screen& main = s[0];
  EXPECT_EQ(main.record.head.left, 3);
  EXPECT_EQ(main.record.head.top, 2);
  EXPECT_EQ(main.record.head.boxType, -2);
  EXPECT_EQ(main.record.head.autoLink, 1);
  EXPECT_EQ(main.record.lineLengths[1], 0);
  EXPECT_EQ(main.lines, (std::vector<std::string>{"Start here  ", "            ", "   \xB3 box    ",
                                                  "A long to th"}));
  EXPECT_EQ(main.links[0].target, 2);
  EXPECT_EQ(main.links[1].textLen, 0);  // the empty slot read nothing
  EXPECT_EQ(main.links[2].target, 3);
  EXPECT_EQ(main.name, "MAIN");
  // The same link entry on the second screen.
  EXPECT_EQ(s[1].lines, (std::vector<std::string>{"Keys:     ", "Start     "}));
  EXPECT_EQ(s[1].links[0].target, 2);
  // No slots: the line lengths follow the head at once.
  EXPECT_TRUE(s[2].record.slots.empty());
  EXPECT_EQ(s[2].lines, (std::vector<std::string>{"No links"}));
  for (const Screen& screen : s) EXPECT_EQ(screen.errors, std::vector<int16_t>(screen.errors.size(), 0));
}

TEST(ScreenReading, AStandAloneFileReadsByItsPositions) {
  std::vector<uint16_t> byName;
  ExpectReadsOfBook(ReadAll(txtest::HelpFileBytes(Book()), &byName));
  EXPECT_EQ(byName, (std::vector<uint16_t>{3, 2, 1}));  // INDEX, KEYS, MAIN
}

TEST(ScreenReading, ABoundProgramReadsByThePositionsAsStored) {
  std::vector<uint8_t> program(1234, 0xCC);
  std::vector<uint16_t> byName;
  ExpectReadsOfBook(ReadAll(txtest::BoundProgramBytes(program, Book()), &byName));
  EXPECT_EQ(byName, (std::vector<uint16_t>{3, 2, 1}));
}

TEST(LineComposition, TheExpansionIsLaidIntoWidthBlanks) {
  EXPECT_EQ(ComposeLine("", 5), "     ");
  EXPECT_EQ(ComposeLine("ab", 5), "ab   ");
  EXPECT_EQ(ComposeLine(std::string("\xFF\x02x"), 5), "  x  ");
  EXPECT_EQ(ComposeLine("abcdefgh", 5), "abcde");
  EXPECT_EQ(ComposeLine(std::string("\xFF\x03"), 4), "    ");
}

TEST(LineComposition, LinkTextsReplaceCharactersAndStopAtTheLineEnd) {
  std::vector<std::string> lines = {"..........", ".........."};
  PlaceLinkText(lines, {3, 1, 1}, "abc");
  PlaceLinkText(lines, {8, 2, 1}, "wxyz");
  PlaceLinkText(lines, {1, 2, 0}, "empty");
  EXPECT_EQ(lines, (std::vector<std::string>{"..abc.....", ".......wxy"}));
}

}  // namespace
