// Printing: the dialog, the lines as they reach a printer or a file, the
// margins and the character set, stopping, and the retry prompt.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "programs/manual/print_line.hpp"
#include "tests/programs/manual/docs_fixture.hpp"

namespace txdocstest {
namespace {

// Exactly 80 characters with no blank among them, so a column lost at either end shows in the
// output.
const std::string kLine80 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh";

// The dialog's fields in turn: name, character set, margin, first and last
// page, then the key that starts printing; "Enter" keeps a field as it is.
std::string PrintKeys(const std::string& name, const std::string& set, const std::string& margin,
                      const std::string& first, const std::string& last) {
  // Enter passes the title screen and 2 picks printing on the menu. Typed characters overwrite a
  // field from its left end, so a short value may need a blank behind it: in a Last Page field of
  // " 3 ", "2 " gives page 2, while a bare 2 would leave "23 ".
  return "Enter 2 " + name + " Enter " + set + " Enter " + margin + " Enter " + first + " Enter " + last +
         " Enter Space ";
}
std::string DefaultPrint() { return PrintKeys("", "", "", "", ""); }
// Keys typed while the print loop runs are dropped: the next key waits for it.
constexpr const char* kQuitAfterPrinting = "tick:40 3";

// The three pages cover an empty and an indented line, a line of full width, and characters above
// 127. The printer keeps what it receives, so tests compare the exact bytes.
class PrintingTest : public testing::Test {
 protected:
  void SetUp() override {
    // Tests that run several cases call SetUp again for this new printer, whose output starts out
    // empty.
    printer = std::make_shared<TestPrinter>();
    docs.dos().setPrinter("PRN", printer);
    pages = {StoredLines({"Page one", "", "  indented"}), StoredLines({kLine80}),
             StoredLines({"\xDA\xC4\xC4\xBF", "\xB3\xB0\xDB\xB3", "\xC0\xC4\xC4\xD9", "\xCD\xF0\xE1\x82"})};
    docs.bind(pages);
  }
  DocsMachine docs;
  std::shared_ptr<TestPrinter> printer;
  std::vector<txmanual::StoredPage> pages;
};

TEST_F(PrintingTest, TheDialogShowsItsTextsAndFields) {
  // The five Enters accept the five fields, and the run stops at the last question before anything
  // is printed.
  EXPECT_FALSE(docs.run("Enter 2 Enter Enter Enter Enter Enter"));
  EXPECT_EQ(docs.text(7, 34, 12), "Print Manual");
  EXPECT_EQ(docs.text(10, 20, 20), "Device or File Name:");
  EXPECT_EQ(docs.text(12, 20, 28), "ASCII or IBM Char Set? (A/I)");
  EXPECT_EQ(docs.text(14, 20, 12), "Left Margin:");
  EXPECT_EQ(docs.text(17, 20, 11), "First Page:");
  EXPECT_EQ(docs.text(19, 20, 10), "Last Page:");
  EXPECT_EQ(docs.text(10, 41, 18), "PRN               ");
  EXPECT_EQ(docs.text(12, 49, 1), "I");
  EXPECT_EQ(docs.text(14, 33, 2), "10");
  EXPECT_EQ(docs.text(17, 32, 3), "1  ");
  // The default for the last page is the page count of the bound manual.
  EXPECT_EQ(docs.text(19, 31, 3), " 3 ");
  EXPECT_EQ(docs.attribute(10, 41), 127);
  EXPECT_EQ(docs.attribute(10, 20), 112);
  EXPECT_EQ(docs.text(8, 16, 1), "\xC0") << "the title row's frame";
  EXPECT_EQ(docs.text(20, 64, 1), "\xD9");
  EXPECT_EQ(docs.row(25).substr(0, 35), " Press a key to continue,  Esc-Quit");
  EXPECT_EQ(docs.cursorRow(), 25);
  EXPECT_EQ(docs.cursorColumn(), 37);
}

TEST_F(PrintingTest, TheDefaultsPrintEveryPageToPrnWithMarginTen) {
  EXPECT_TRUE(docs.run(DefaultPrint() + kQuitAfterPrinting));
  // Margin 10 means that the text begins in column 10, so nine blanks stand before it.
  std::string m(9, ' ');
  // The empty line gets no margin blanks, and no line keeps trailing ones. A form feed line ends
  // each page, the last one included.
  std::string expected = Crlf(m + "Page one") + Crlf("") + Crlf(m + "  indented") + kFormFeedLine +
                         Crlf(m + kLine80) + kFormFeedLine + Crlf(m + "\xDA\xC4\xC4\xBF") +
                         Crlf(m + "\xB3\xB0\xDB\xB3") + Crlf(m + "\xC0\xC4\xC4\xD9") + Crlf(m + "\xCD\xF0\xE1\x82") +
                         kFormFeedLine;
  EXPECT_EQ(printer->output, expected);
}

TEST_F(PrintingTest, TheLeftMarginPlacesTheLine) {
  struct Case {
    const char* typed;
    std::string line;
  };
  // Margins 0 and 1 both start in column 1. Margin 50 puts 49 blanks before the text, and as a
  // line ends at column 128 just 79 of the 80 characters fit. A negative margin gives an empty
  // line, yet the page still gets its form feed.
  const Case cases[] = {
      {"\"0 \"", kLine80},
      {"\"1 \"", kLine80},
      {"\"50\"", std::string(49, ' ') + kLine80.substr(0, 79)},
      {"\"-5\"", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_TRUE(docs.run(PrintKeys("", "", c.typed, "2", "\"2 \"") + kQuitAfterPrinting)) << c.typed;
    EXPECT_EQ(printer->output, Crlf(c.line) + kFormFeedLine) << c.typed;
  }
}

TEST(OutputLineTest, MarginsBeyondTheWorkLinePutNoText) {
  // Column 128 is the last one, so a single character fits behind 127 blanks. From margin 129 on
  // the result is empty and not a row of blanks.
  EXPECT_EQ(manual::OutputLine(kLine80, 128, false), std::string(127, ' ') + "0");
  EXPECT_EQ(manual::OutputLine(kLine80, 129, false), "");
  EXPECT_EQ(manual::OutputLine(kLine80, 300, false), "");
  EXPECT_EQ(manual::OutputLine(kLine80, -1, false), "");
  // The margin is not printed for a line of blanks alone.
  EXPECT_EQ(manual::OutputLine(std::string(80, ' '), 10, true), "");
}

TEST(OutputLineTest, TheAsciiTableReplacesEveryByteAbove127) {
  std::string all;
  for (int c = 128; c < 256; ++c) all += static_cast<char>(c);
  // A manual line holds at most 80 characters, so the 128 codes go through in two calls of 80 and
  // 48. Margin 1 adds nothing in front, and the results can simply be joined.
  std::string printed = manual::OutputLine(all.substr(0, 80), 1, true) + manual::OutputLine(all.substr(80), 1, true);
  std::string expected;
  for (int c = 128; c < 256; ++c) {
    // In code page 437 these are the shades, the single and double vertical lines, and four of the
    // block characters. The fifth block, 223, falls to '+' like the corners and accented letters.
    bool vertical = c == 176 || c == 177 || c == 178 || c == 179 || c == 186 || (c >= 219 && c <= 222);
    expected += vertical ? '|' : c == 196 ? '-' : (c == 205 || c == 240) ? '=' : '+';
  }
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(manual::OutputLine("plain ASCII ~", 1, true), "plain ASCII ~");
}

TEST_F(PrintingTest, AsciiPrintsASingleLineBoxAsPlusMinusAndBar) {
  EXPECT_TRUE(docs.run(PrintKeys("", "a", "\"1 \"", "3", "") + kQuitAfterPrinting));
  // The second row shows a shade and a full block becoming bars like the sides of the box. In the
  // last row the double line and the identity sign give '=', and the two letters give '+'.
  EXPECT_EQ(printer->output, Crlf("+--+") + Crlf("||||") + Crlf("+--+") + Crlf("==++") + kFormFeedLine);
}

TEST_F(PrintingTest, PagesThreeToThreePrintTheirLinesAndOneFormFeed) {
  EXPECT_TRUE(docs.run(PrintKeys("", "", "\"1 \"", "3", "") + kQuitAfterPrinting));
  EXPECT_EQ(printer->output, Crlf("\xDA\xC4\xC4\xBF") + Crlf("\xB3\xB0\xDB\xB3") + Crlf("\xC0\xC4\xC4\xD9") +
                                 Crlf("\xCD\xF0\xE1\x82") + kFormFeedLine);
}

TEST_F(PrintingTest, ARangeOutsideTheManualPrintsNothing) {
  // The pairs are a first page of 0, a first page after the last, a last page beyond the three
  // there are, and a negative first page.
  const char* ranges[][2] = {{"0", ""}, {"2", "\"1 \""}, {"", "4"}, {"\"-1\"", ""}};
  for (auto& r : ranges) {
    SetUp();
    // No key for the menu follows, so false means that TXDOCS went back there by itself and waits.
    EXPECT_FALSE(docs.run(PrintKeys("", "", "", r[0], r[1]))) << r[0] << " to " << r[1];
    EXPECT_EQ(printer->output, "");
    EXPECT_EQ(docs.text(8, 28, 26), "1) - View Manual on Screen") << "back on the menu";
  }
}

TEST_F(PrintingTest, EscBeforePrintingReturnsToTheMenu) {
  EXPECT_FALSE(docs.run("Enter 2 Enter Enter Enter Enter Enter Esc"));
  EXPECT_EQ(printer->output, "");
  EXPECT_EQ(docs.text(8, 28, 26), "1) - View Manual on Screen");
}

TEST_F(PrintingTest, AFileNameWritesAFileOnTheDrive) {
  // The name is filled with blanks to the 18 columns of its field, and these do not become part of
  // the file name.
  EXPECT_TRUE(docs.run(PrintKeys("\"out.txt           \"", "", "\"1 \"", "1", "\"1 \"") + kQuitAfterPrinting));
  EXPECT_EQ(docs.file("OUT.TXT"), Crlf("Page one") + Crlf("") + Crlf("  indented") + kFormFeedLine);
  EXPECT_EQ(printer->output, "");
}

TEST_F(PrintingTest, ANotReadyPrinterShowsTheErrorPromptWithABeep) {
  // The printer stays not ready, so the run ends at the prompt with no key left to answer it.
  printer->notReady = true;
  EXPECT_FALSE(docs.run(DefaultPrint()));
  EXPECT_EQ(docs.row(25), " ERROR writing to output device.    Return to Retry.  Esc to Quit." + std::string(14, ' '));
  EXPECT_EQ(docs.machine().bios().bells(), 1u);
}

TEST_F(PrintingTest, ReturnRetriesTheSameLine) {
  // Just the first write fails. The expected output holds "Page one" once, so the retry neither
  // skips the line nor prints it twice.
  printer->failures = 1;
  EXPECT_TRUE(docs.run(PrintKeys("", "", "\"1 \"", "1", "\"1 \"") + "Enter " + kQuitAfterPrinting));
  EXPECT_EQ(printer->output, Crlf("Page one") + Crlf("") + Crlf("  indented") + kFormFeedLine);
}

TEST_F(PrintingTest, EscAtTheErrorPromptStopsWithoutAFormFeed) {
  printer->failures = 1;
  // After Esc the 3 reaches the menu and ends TXDOCS, which shows that stopping leads back there.
  EXPECT_TRUE(docs.run(PrintKeys("", "", "\"1 \"", "1", "") + "Esc 3"));
  EXPECT_EQ(docs.machine().bios().bells(), 1u) << "the prompt came";
  EXPECT_EQ(printer->output, "");
}

TEST_F(PrintingTest, EscWhilePrintingStops) {
  EXPECT_TRUE(docs.run(DefaultPrint() + kQuitAfterPrinting));
  // The complete output is copied first because SetUp puts a new printer in place of this one.
  std::string full = printer->output;
  SetUp();
  EXPECT_TRUE(docs.run(DefaultPrint() + "Esc 3"));
  // The exact stopping point is left open: the output has to be a shorter beginning of the full
  // print and may not break off right after the first line of page 3.
  EXPECT_TRUE(full.starts_with(printer->output));
  EXPECT_LT(printer->output.size(), full.size());
  EXPECT_FALSE(printer->output.ends_with(kFormFeedLine + Crlf(std::string(9, ' ') + "\xDA\xC4\xC4\xBF")));
}

TEST_F(PrintingTest, AnOutputThatCannotBeCreatedShowsTheErrorPrompt) {
  EXPECT_FALSE(docs.run(PrintKeys("\"X:\\\\NO.TXT        \"", "", "", "", "")));
  // A failed create leads to the same prompt as a failed write. The second run adds Esc to show
  // that it can be left for the menu.
  EXPECT_EQ(docs.row(25).substr(0, 32), " ERROR writing to output device.");
  EXPECT_TRUE(docs.run(PrintKeys("\"X:\\\\NO.TXT        \"", "", "", "", "") + "Esc 3"));
}

TEST_F(PrintingTest, ReturnAfterAFailedCreateCreatesTheOutputAgain) {
  pc::Fault notReady;
  notReady.name = "OUT.TXT";
  notReady.op = pc::FileOp::Create;
  notReady.critical = 2;  // drive not ready
  docs.dos().injectFault(notReady);
  // Enter has to repeat the create and not just the write, as no file is open yet. The complete
  // file below shows that the first line was still printed.
  EXPECT_TRUE(docs.run(PrintKeys("\"out.txt           \"", "", "\"1 \"", "1", "\"1 \"") + "Enter " + kQuitAfterPrinting));
  EXPECT_EQ(docs.machine().bios().bells(), 1u);
  EXPECT_EQ(docs.file("OUT.TXT"), Crlf("Page one") + Crlf("") + Crlf("  indented") + kFormFeedLine);
  // The critical error ended in the program's own prompt, with its single beep, and not in a
  // question from DOS.
  EXPECT_EQ(docs.dos().criticalPrompts(), 0u) << "DOS never asked the user";
}

TEST_F(PrintingTest, ThePagerAfterPrintingShowsTheRightPages) {
  std::vector<txmanual::StoredPage> numbered = NumberedPages(3, 60);
  docs.bind(numbered);
  // The pager shows page 1, page 3 is then printed, and the pager is opened again. It must show
  // page 1 once more, whatever was read for the printing in between.
  EXPECT_FALSE(docs.run("Enter 1 Esc 2 Enter Enter Enter 3 Enter Enter Space tick:80 1"));
  EXPECT_EQ(docs.row(2), "P1 L2" + std::string(75, ' '));
  EXPECT_EQ(docs.row(24), "P1 L24" + std::string(74, ' '));
  // Nine blanks of margin, five characters of text and the line end make the 16 bytes compared.
  EXPECT_EQ(printer->output.substr(0, 16), Crlf(std::string(9, ' ') + "P3 L1"));
}

}  // namespace
}  // namespace txdocstest
