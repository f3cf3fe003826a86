// Reading screens, links, names and the name index of an open help file by
// their absolute positions, and composing a screen's text lines.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "helpfile/open_help_file.hpp"
#include "helpfile/screen_reading.hpp"
#include "tests/helpfile/dos_machine.hpp"
#include "tests/support/help_book.hpp"

namespace {

using namespace helpfile;
using txtest::DosMachine;

// Writes help books to files, reads them back through the helpfile functions inside a program on
// the emulated machine, and compares the results once that program has ended. The opened file's
// header leads to the screen entry, the entry to the record and the name, and the record's slots
// to the link entries and their texts. One group of tests checks whole screens and a file cut
// short, another compares reading links together with reading them singly, and the last calls the
// line composition directly, without a file.
txtest::HelpBook Book() {
  txtest::HelpBook book;
  // The first screen gathers the special cases: an empty line, leading blanks, a negative box
  // type, a slot without a link, and a line and a link text that both run past the width. Links
  // are given as line, column and link number.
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
  // Holds the error of each read in turn: three for the screen itself, then two for each slot that
  // has a link.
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
  // The lines have to be composed to their full width before any link text is placed, because the
  // text replaces characters already there.
  for (const std::string& stored : s.record.lines) s.lines.push_back(ComposeLine(stored, s.record.head.width));
  for (const LinkSlot& slot : s.record.slots) {
    LinkEntry link;
    // Link number 0 marks an empty slot. Link entries are numbered from 1, so there is no entry to
    // read for it.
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
    // type goes in as the screen number, 1, and comes back as the file type.
    int16_t handle = 0, erFlag = 0, type = 1;
    std::array<uint8_t, FileHeader::kSize> bytes{};
    TxOpenHelpFile(files, "HELP.EXE", handle, erFlag, type, bytes);
    // A failed ASSERT leaves only this lambda, not ReadAll, which then returns no screens. The
    // callers' size checks stop them before they index into an empty vector.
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
  // Width 12 cuts the fourth line to "A long line ". The text of link 2, "to the index", goes in
  // at column 8, where five places are left, which gives "A long " followed by "to th".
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
  // The stored positions already count from the program's first byte, so the same reading code
  // works without adding the 1234 bytes.
  ExpectReadsOfBook(ReadAll(txtest::BoundProgramBytes(program, Book()), &byName));
  EXPECT_EQ(byName, (std::vector<uint16_t>{3, 2, 1}));
}

TEST(ScreenReading, AFileEndingInsideTheLinesLeavesWhatWasRead) {
  txtest::HelpBook book;
  book.screens = {{.name = "CUT", .width = 20, .text = {"first line", "second line", "third line"}, .links = {{1, 1, 1}}}};
  book.links = {{1, "first"}};
  std::vector<uint8_t> file = txtest::HelpFileBytes(book);
  std::vector<Screen> whole = ReadAll(file);
  ASSERT_EQ(whole.size(), 1u);
  const ScreenRecord& full = whole[0].record;
  ASSERT_EQ(full.lines.size(), 3u);

  DosMachine pc;
  std::vector<uint8_t> cut = file;
  std::vector<std::string> lines;
  int16_t error = 0;
  pc.run([&](DosFiles& files) {
    int16_t handle = 0, erFlag = 0, type = 1;
    std::array<uint8_t, FileHeader::kSize> bytes{};
    pc.folder.write("HELP.EXE", file);
    TxOpenHelpFile(files, "HELP.EXE", handle, erFlag, type, bytes);
    FileHeader header = FileHeader::decode(bytes);
    // The entry has to come from the whole file, since the screen table lies behind the records
    // and is lost in the cut file.
    ScreenEntry entry = ReadScreenEntry(files, handle, header, 1, error);
    files.close(handle, erFlag);
    // Skips the head, the single link slot and one length byte for each of the three lines: 66 +
    // 11 + 4 + 3 = 84, where the first line's characters begin.
    size_t linesAt = entry.recordPos + ScreenHead::kSize + LinkSlot::kSize + 3;
    cut.resize(linesAt + full.lines[0].size() + 2);  // two bytes into the second line
    pc.folder.write("CUT.HLP", cut);
    TxOpenHelpFile(files, "CUT.HLP", handle, erFlag, type, bytes);
    lines = ReadScreenRecord(files, handle, entry, error).lines;
    files.close(handle, erFlag);
  });
  EXPECT_EQ(error, 62);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], full.lines[0]);
  // Each line has its full stored length even when the file ends early: the two bytes that were
  // read stay, and the rest is zero bytes.
  EXPECT_EQ(lines[1], full.lines[1].substr(0, 2) + std::string(full.lines[1].size() - 2, '\0'));
  EXPECT_EQ(lines[2], std::string(full.lines[2].size(), '\0'));
}

// ---- the links of a screen, read together ----

txtest::HelpBook LinkBook() {
  txtest::HelpBook book;
  book.screens = {{.name = "MAIN", .text = {"links"}}};
  // Every link leads to screen 1, as only the entries and texts matter here. The 5000-character
  // text and the empty one serve the cases at the two extremes of length.
  book.links = {{1, "first"}, {1, "second"}, {1, "third"}, {1, std::string(5000, 'L')}, {1, "fifth"}, {1, ""}};
  return book;
}

struct LinksRead {
  std::vector<LinkEntry> entries;
  std::vector<std::string> texts;
  // The tests expect no -7, so a value left standing shows that the read never set its error.
  int16_t entryError = -7;
  int16_t textError = -7;
  uint64_t dosCalls = 0;
};

// The links read together, or each with ReadLinkEntry and ReadLinkText
// (their errors: the first that is not 0).
LinksRead ReadLinks(const std::vector<uint8_t>& file, const std::vector<uint16_t>& links, bool together) {
  DosMachine pc;
  pc.folder.write("HELP.HLP", file);
  LinksRead read;
  pc.run([&](DosFiles& files) {
    int16_t handle = 0, erFlag = 0, type = 1;
    std::array<uint8_t, FileHeader::kSize> bytes{};
    TxOpenHelpFile(files, "HELP.HLP", handle, erFlag, type, bytes);
    FileHeader header = FileHeader::decode(bytes);
    // Interrupt 0x21 is the DOS function call. Taking the count after the open and again before
    // the close leaves just the calls made for the links.
    uint64_t before = pc.machine->interruptsRaised(0x21);
    if (together) {
      read.entries = ReadLinkEntries(files, handle, header, links, read.entryError);
      read.texts = ReadLinkTexts(files, handle, read.entries, read.textError);
    } else {
      read.entryError = read.textError = 0;
      for (uint16_t link : links) {
        int16_t error = 0;
        read.entries.push_back(link == 0 ? LinkEntry{} : ReadLinkEntry(files, handle, header, link, error));
        // Keeps the first error and goes on reading, so that there is still one entry for each
        // link asked for.
        if (read.entryError == 0) read.entryError = error;
      }
      for (const LinkEntry& entry : read.entries) {
        int16_t error = 0;
        read.texts.push_back(ReadLinkText(files, handle, entry, error));
        if (read.textError == 0) read.textError = error;
      }
    }
    read.dosCalls = pc.machine->interruptsRaised(0x21) - before;
    files.close(handle, erFlag);
  });
  return read;
}

struct LinksCase {
  const char* what;
  std::vector<uint16_t> links;
  int cutIntoText = 0;  // link whose text the file ends in, 3 bytes into it; 0: the whole file
};

class LinksTogether : public testing::TestWithParam<LinksCase> {};

TEST_P(LinksTogether, AreWhatReadingEachGives) {
  std::vector<uint8_t> file = txtest::HelpFileBytes(LinkBook());
  if (int link = GetParam().cutIntoText) {
    std::vector<uint16_t> one{static_cast<uint16_t>(link)};
    // The text's position is looked up in the whole file first; the file then ends three bytes
    // into that text, after "sec" for link 2.
    file.resize(ReadLinks(file, one, false).entries[0].textPos + 3);
  }
  LinksRead together = ReadLinks(file, GetParam().links, true);
  LinksRead each = ReadLinks(file, GetParam().links, false);
  // Stops here on a wrong count, because the loop below indexes both lists by the same k.
  ASSERT_EQ(together.entries.size(), GetParam().links.size());
  for (size_t k = 0; k < each.entries.size(); ++k) {
    EXPECT_EQ(together.entries[k].encode(), each.entries[k].encode()) << "entry " << k;
  }
  EXPECT_EQ(together.texts, each.texts);
  EXPECT_EQ(together.entryError, each.entryError);
  EXPECT_EQ(together.textError, each.textError);
}

// Link 40000 would lie 39999 * 8 = 319992 bytes into the link table, far behind the end of this
// file. Repeated and unordered links check that the results come back in the order asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinksTogether,
    testing::Values(LinksCase{"a screen's links in order", {1, 2, 3}},
                    LinksCase{"empty slots, which read nothing", {0, 2, 0}},
                    LinksCase{"out of order and repeated", {3, 1, 3, 1}},
                    LinksCase{"a text too long to read with the others", {2, 4, 5}},
                    LinksCase{"an empty text", {5, 6}},
                    LinksCase{"a link beyond the end of the file", {1, 40000}},
                    LinksCase{"the file ending inside a text", {1, 2, 3}, 2},
                    LinksCase{"the file ending before a text", {1, 2, 3}, 1}));

TEST(LinksTogether, LinksCloseTogetherComeInOneSeekAndReadForTheEntriesAndOneForTheTexts) {
  std::vector<uint8_t> file = txtest::HelpFileBytes(LinkBook());
  std::vector<uint16_t> links{1, 2, 3, 0, 2};
  LinksRead together = ReadLinks(file, links, true);
  EXPECT_EQ(together.texts, (std::vector<std::string>{"first", "second", "third", "", "second"}));
  // One seek and one read for the entries, and the same again for the texts. Read singly, the four
  // links that are not 0 take two calls for the entry and two for the text each, 4 * 4 = 16; the
  // empty slot costs none.
  EXPECT_EQ(together.dosCalls, 4u);
  EXPECT_EQ(ReadLinks(file, links, false).dosCalls, 16u);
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
