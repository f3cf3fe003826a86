// Reading the manual from the program file: the trailer, the index and page
// records into the PageStore, and program files that carry no manual.
#include <gtest/gtest.h>

#include "programs/manual/dos_services.hpp"
#include "programs/manual/manual_file.hpp"
#include "programs/manual/page_store.hpp"
#include "tests/programs/manual/docs_fixture.hpp"

namespace txdocstest {
namespace {

using manual::Manual;
using manual::ManualStatus;
using manual::PageStore;

// The store is compared a full line at a time, so every expected line is exactly 80 characters. A
// slot is 64 such lines, the last of them the separator.
const std::string kBlankLine(80, ' ');
const std::string kSeparator(80, '=');

// Cuts before it pads, so a longer text gives its first 80 characters and a shorter one is filled
// up with blanks.
std::string Padded(const std::string& text) {
  std::string line = text.substr(0, 80);
  line.resize(80, ' ');
  return line;
}

// The members stand outside the body that runs in the machine, so a test can still check the
// store, title and page count once the manual is closed.
class ManualFileTest : public testing::Test {
 protected:
  // Opens T:\TXDOCS and loads each of `pages` into slot 1 in turn, or page 1
  // into slot 1 and page 2 into slot 2; keeps the store after the last one.
  ManualStatus load(std::vector<int> slotPages) {
    ManualStatus status = ManualStatus::CannotOpen;
    docs.runBody([&](pc::Machine& machine, const pc::ProcessInfo& process) {
      manual::DosServices dos(machine, {{0, process.dataSeg}, 4096, {0, process.codeSeg}});
      // The handler is in place before the first file access and is taken off again only after the
      // file is closed.
      dos.installCriticalHandler();
      Manual manual(dos);
      status = manual.OpenManual("T:\\TXDOCS");
      // With any other status no page is read, and title, pageCount and store keep what they held
      // before.
      if (status == ManualStatus::Ready) {
        title = manual.title();
        pageCount = manual.pageCount();
        // The place in the list chooses the slot and the value chooses the page: load({2}) puts
        // page 2 into slot 1, load({1, 2}) fills both slots.
        for (size_t i = 0; i < slotPages.size(); ++i) manual.LoadPage(slotPages[i], static_cast<int>(i) + 1, store);
      }
      manual.close();
      dos.restoreCriticalHandler();
    });
    return status;
  }

  DocsMachine docs;
  PageStore store;
  std::string title;
  int pageCount = 0;
};

TEST_F(ManualFileTest, AnEmptyLineShowsBlankAndTakesNoBytesOfTheRecord) {
  // The literal is split before the C because C is a hex digit and would otherwise join the
  // escape. 0xE2 is 'b' (0x62) with the top bit set, which stands for a blank and the letter in
  // one byte.
  txmanual::StoredPage page = {"A", "", "\xE2" "C"};  // A, nothing, then a folded " b" with C
  docs.bind({page, page});
  ASSERT_EQ(load({1}), ManualStatus::Ready);
  EXPECT_EQ(store.line(1), Padded("A"));
  EXPECT_EQ(store.line(2), kBlankLine);
  EXPECT_EQ(store.line(3), Padded(" bC"));
}

TEST_F(ManualFileTest, PagesOf58And60LinesLeaveTheRestOfTheirSlotBlankBeforeTheSeparator) {
  // Taking element 1 of a two-page set gives a page whose lines say P2, so the two slots cannot be
  // mistaken for each other.
  docs.bind({NumberedPages(1, 58)[0], NumberedPages(2, 60)[1]});
  ASSERT_EQ(load({1, 2}), ManualStatus::Ready);
  EXPECT_EQ(store.line(58), Padded("P1 L58"));
  for (int i = 59; i <= 63; ++i) EXPECT_EQ(store.line(i), kBlankLine) << i;
  EXPECT_EQ(store.line(64), kSeparator);
  EXPECT_EQ(store.line(64 + 60), Padded("P2 L60"));
  for (int i = 61; i <= 63; ++i) EXPECT_EQ(store.line(64 + i), kBlankLine) << i;
  EXPECT_EQ(store.line(128), kSeparator);
}

TEST_F(ManualFileTest, AnExpansionLongerThan80CharactersShowsItsFirst80) {
  // A run of 100 'x', then "END": 103 characters.
  txmanual::StoredPage page = {std::string("\xFD\x64xEND", 6), "\xFF\x4E" "ABCD"};
  docs.bind({page, page});
  ASSERT_EQ(load({1}), ManualStatus::Ready);
  EXPECT_EQ(store.line(1), std::string(80, 'x'));
  EXPECT_EQ(store.line(2), std::string(78, ' ') + "AB");
}

TEST_F(ManualFileTest, BoxCharactersComeThroughTheirLiteralPrefix) {
  // A bare stored byte above 127 can stand for a blank and a letter or begin a run, so these
  // characters need the prefix to come back as themselves.
  docs.bind({StoredLines({"\xDA\xC4\xC4\xC4\xBF", "\xB3 x \xB3"}), StoredLines({"two"})});
  ASSERT_EQ(load({1}), ManualStatus::Ready);
  EXPECT_EQ(store.line(1), Padded("\xDA\xC4\xC4\xC4\xBF"));
  EXPECT_EQ(store.line(2), Padded("\xB3 x \xB3"));
}

TEST_F(ManualFileTest, TheDocumentNameAndReservedBytesChangeNothing) {
  std::vector<uint8_t> file = BoundManual(NumberedPages(2, 3), "My Title");
  // The trailer is the last 57 bytes of the file. The loops overwrite its first 12 and last 4
  // bytes and leave the title, index position and page count between them alone.
  size_t trailer = file.size() - 57;
  for (size_t i = 0; i < 12; ++i) file[trailer + i] = static_cast<uint8_t>(0xF0 + i);
  for (size_t i = 53; i < 57; ++i) file[trailer + i] = 0xEE;
  docs.bind(file);
  ASSERT_EQ(load({2}), ManualStatus::Ready);
  EXPECT_EQ(title, txmanual::CentredTitle("My Title"));
  EXPECT_EQ(pageCount, 2);
  EXPECT_EQ(store.line(3), Padded("P2 L3"));
}

TEST_F(ManualFileTest, EveryRecordIsItsLineCountPlusItsLineLengths) {
  std::vector<txmanual::StoredPage> pages = {StoredLines({"one", "", "three  blanks"}), NumberedPages(1, 60)[0]};
  std::vector<uint8_t> file = BoundManual(pages);
  // The index position is stored low byte first and counts from 1, so 1 is taken off to get an
  // offset into the vector. The same holds for the record positions below.
  uint32_t index = file[file.size() - 10] | file[file.size() - 9] << 8 | file[file.size() - 8] << 16;
  for (size_t p = 0; p < pages.size(); ++p) {
    // An index entry takes 8 bytes: the record's position at 0, its length at 4 and its line count
    // at 6.
    size_t at = index - 1 + p * 8;
    uint32_t position = file[at] | file[at + 1] << 8 | file[at + 2] << 16;
    uint16_t length = static_cast<uint16_t>(file[at + 4] | file[at + 5] << 8);
    uint16_t lines = static_cast<uint16_t>(file[at + 6] | file[at + 7] << 8);
    size_t sum = 0;
    // A record opens with one length byte for each line, and the texts follow. An empty line adds
    // a 0 here, so it costs its length byte and nothing more.
    for (uint16_t l = 0; l < lines; ++l) sum += file[position - 1 + l];
    EXPECT_EQ(lines, pages[p].size());
    EXPECT_EQ(length, lines + sum) << "page " << p + 1;
  }
  // This 3 is the length byte of "one", the first line. The page also has three lines, but that
  // count stands in the index and not in the record.
  EXPECT_EQ(file[1000], 3) << "page 1 starts right after the program image, at position 1001";
}

struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;
  ManualStatus status;
};

TEST_F(ManualFileTest, FilesWithoutAManualAreToldApart) {
  std::vector<uint8_t> good = BoundManual(NumberedPages(2, 3));
  std::vector<uint8_t> zeroPages = good;
  // Both bytes of the page count are cleared, and the rest of the file stays as it was.
  zeroPages[zeroPages.size() - 6] = 0;
  zeroPages[zeroPages.size() - 5] = 0;
  std::vector<uint8_t> indexOutside = good;
  // This is the third byte of the index position, so the position becomes at least 0x7F0000, more
  // than eight million and far beyond this small file.
  indexOutside[indexOutside.size() - 8] = 0x7F;
  std::vector<uint8_t> tooManyLines = good;
  // The index of two entries, 16 bytes, lies directly before the trailer, and offset 6 is the line
  // count of page 1. A slot has room for 63 lines before its separator, so 64 is the first count
  // that cannot fit.
  tooManyLines[good.size() - 57 - 16 + 6] = 64;
  const BadFile cases[] = {
      {"shorter than a trailer", std::vector<uint8_t>(56, 1), ManualStatus::TooShort},
      {"a plain program", std::vector<uint8_t>(4000, 0x90), ManualStatus::NoManual},
      {"no pages", zeroPages, ManualStatus::NoManual},
      {"an index beyond the file", indexOutside, ManualStatus::NoManual},
      {"a page of 64 lines", tooManyLines, ManualStatus::NoManual},
      {"a sound manual", good, ManualStatus::Ready},
  };
  // No pages are asked for, so the status comes from opening alone. The unchanged file is among
  // the cases to show that the edited copies fail because of their edits.
  for (const BadFile& c : cases) {
    docs.bind(c.bytes);
    EXPECT_EQ(load({}), c.status) << c.what;
  }
}

// Nothing is bound here, so the machine has no T:\TXDOCS to open.
TEST_F(ManualFileTest, AMissingFileCannotBeOpened) { EXPECT_EQ(load({}), ManualStatus::CannotOpen); }

}  // namespace
}  // namespace txdocstest
