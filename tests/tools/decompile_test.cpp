// Decompiling help files back into source, and compiling that source again.
#include <gtest/gtest.h>

#include "programs/kinds/kinds.hpp"
#include "tests/support/help_book.hpp"
#include "tests/tools/tool_fixture.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "helpfile/source/shown_screens.hpp"

namespace txtest {
namespace {

// The checks are EXPECTs because an ASSERT needs a function that returns void. value_or(0)
// therefore lets the read go on, and report its own error, when no help data was found.
helpfile::HelpSource Read(const std::vector<uint8_t>& file) {
  helpfile::HelpSource help;
  auto headerPos = helpfile::LocateHelpData(file);
  EXPECT_TRUE(headerPos.has_value());
  EXPECT_EQ(helpfile::ReadHelpSource(file, headerPos.value_or(0), help), "");
  return help;
}

// Decompiles the file, compiles the source again, and expects the same
// screens and no warnings.
std::string ExpectRoundTrip(const std::vector<uint8_t>& file) {
  helpfile::HelpSource original = Read(file);
  std::vector<std::string> warnings;
  std::string source = helpsource::DecompileHelpSource(original, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  auto parsed = helpsource::ParseHelpSource(source);
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front().message << "\n" << source;
  EXPECT_EQ(helpsource::ScreenDifferences(helpsource::ShownScreens(original), helpsource::ShownScreens(parsed.help)),
            std::vector<std::string>())
      << source;
  return source;
}

// A link is given as line, column and number in book.links, all counted from 1; link number 0
// makes an empty slot.
Screen Page(std::string name, std::vector<std::string> text, std::vector<PlacedLink> links = {}) {
  Screen s;
  s.name = std::move(name);
  s.left = 3;
  s.top = 2;
  s.width = 40;
  s.text = std::move(text);
  s.links = std::move(links);
  return s;
}

// In " Go to [one]" the bracket stands at column 8, hence {1, 8, 1}: link 1 leads to screen 2 with
// the text "[one]". All three links carry brackets in their text, which the source syntax would
// take for its own.
TEST(Decompile, LinksPlacedThroughSeveralScreens) {
  HelpBook book;
  book.screens.push_back(Page("MENU", {" Go to [one] or [two]", "", "     back: [menu]"}, {{1, 8, 1}, {1, 17, 2}, {3, 12, 3}}));
  book.screens.push_back(Page("ONE", {"", "     back: [menu]"}, {{2, 12, 3}}));
  book.screens.push_back(Page("TWO", {"[two] leads on", "     back: [menu]"}, {{1, 1, 2}, {2, 12, 3}}));
  book.screens[2].boxType = -4;
  book.screens[2].autoLink = true;
  book.links = {{2, "[one]"}, {3, "[two]"}, {1, "[menu]"}};
  std::string source = ExpectRoundTrip(HelpFileBytes(book));
  // [#5B] and [#5D] are the codes of "[" and "]", so the outer brackets mark the link and the
  // escaped ones belong to its text.
  EXPECT_NE(source.find("     back: [[#5B]menu[#5D]>MENU]"), std::string::npos) << source;
}

TEST(Decompile, EmptyLinesHighCharactersAndBlankRuns) {
  HelpBook book;
  book.screens.push_back(Page("BOXES", {"", "\xC9\xCD\xCD\xCD\xCD\xBB  \xB0\xB1\xB2 \x80\xFF\x01", "",
                                        "a          b          c", "", ""}));
  book.screens.push_back(Page("NULS", {std::string("x\0y", 3), "END", " END"}));
  ExpectRoundTrip(HelpFileBytes(book));
}

TEST(Decompile, EmptySlotsAndLinksSharingAColumn) {
  HelpBook book;
  book.screens.push_back(Page("S", {"ab cd", "", "x"}, {{1, 1, 0}, {1, 4, 1}, {3, 2, 0}}));
  book.links = {{1, "cd"}};
  ExpectRoundTrip(HelpFileBytes(book));
}

// A link in the source reads [text>NAME], so a ">" or "]" inside a name or a link text, and the
// blanks around a name, need escapes to come back.
TEST(Decompile, NamesThatNeedEscapes) {
  HelpBook book;
  book.screens.push_back(Page(" lower>]", {"[to>x]"}, {{1, 1, 1}}));
  book.screens.push_back(Page("A  ", {""}));
  book.links = {{2, "to]"}};
  ExpectRoundTrip(HelpFileBytes(book));
}

TEST(Decompile, TheDemonstrationSourceComesBackByteForByte) {
  std::vector<uint8_t> source;
  ASSERT_EQ(txhc::ReadHostFile(TX_DEMO_SOURCE, source), "");
  auto parsed = helpsource::ParseHelpSource(std::string(source.begin(), source.end()));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().line << ": " << parsed.errors.front().message;
  std::vector<uint8_t> file = helpfile::WriteHelpData(parsed.help, 0);
  std::string decompiled = ExpectRoundTrip(file);
  auto again = helpsource::ParseHelpSource(decompiled);
  // The round trip above compared the screens as shown; this compares compiled bytes. The source
  // text itself is not compared.
  EXPECT_EQ(helpfile::WriteHelpData(again.help, 0), file);
}

// The link text has 7 characters. Placed at column 2 it covers 2 to 8, so the link at column 3
// overlaps it; at column 36 it would reach column 42, while a window of width 40 holds 38.
TEST(Decompile, WarnsWhereTheSourceCannotSayWhatTheFileHolds) {
  HelpBook book;
  book.screens.push_back(Page("S", {"abcdef"}, {{1, 2, 1}, {1, 3, 1}, {1, 36, 1}}));
  book.links = {{1, "bcdefgh"}};
  helpfile::HelpSource help = Read(HelpFileBytes(book));
  std::vector<std::string> warnings;
  helpsource::DecompileHelpSource(help, warnings);
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("screen 1 (S): a link on line 1 at column 3 overlaps the link before it"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("will not compile as it stands: line"), std::string::npos) << warnings[1];
}

class DecompileCommand : public ToolTest {};

TEST_F(DecompileCommand, ReadsABoundViewerAndWritesSourceThatCompilesToTheSameFile) {
  std::vector<uint8_t> help = compiled("WINDOW 2 2 30 3\nSCREEN ONE\nTEXT\nSee [two>TWO].\nEND\nSCREEN TWO\n");
  writeBytes("viewer", ViewerBytes<kinds::ProgramKind::kTxExe>());
  ASSERT_EQ(txbind({path("viewer"), path("out.hlp"), path("bound")}).status, 0);
  ToolRun run = txhc({"--decompile", path("bound"), path("back.txh")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(txhc({path("back.txh"), path("again.hlp")}).status, 0);
  EXPECT_EQ(bytes("again.hlp"), help);
}

// --decompile=FILE is --decompile FILE; an unknown option says which there are.
TEST_F(DecompileCommand, TakesTheOptionWithItsValueJoinedAndNamesTheKnownOptions) {
  compiled("WINDOW 2 2 30 3\nSCREEN ONE\n");
  ToolRun joined = txhc({"--decompile=" + path("out.hlp"), path("back.txh")});
  ASSERT_EQ(joined.status, 0) << joined.err;
  std::vector<uint8_t> back = bytes("back.txh");
  EXPECT_NE(std::string(back.begin(), back.end()).find("SCREEN ONE"), std::string::npos);
  // A shortened option name is not accepted as an abbreviation. It ends with status 2, where an
  // unusable input file gives 1.
  ToolRun unknown = txhc({"--decompil", path("out.hlp"), path("back.txh")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown option --decompil; txhc knows --decompile, --html, --text, --help and --version"), std::string::npos);
}

TEST_F(DecompileCommand, RefusesAFileWithoutHelpData) {
  writeBytes("viewer", ViewerBytes<kinds::ProgramKind::kTxExe>());
  ToolRun run = txhc({"--decompile", path("viewer"), path("back.txh")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a help file"), std::string::npos) << run.err;
  EXPECT_FALSE(exists("back.txh"));
}

// Cutting 3 bytes leaves the beginning intact, so the data is still recognised and the failure
// must come from checking the tables against the file size.
TEST_F(DecompileCommand, RefusesAHelpFileWhoseTablesRunPastItsEnd) {
  std::vector<uint8_t> help = compiled("WINDOW 2 2 30 3\nSCREEN ONE\n");
  help.resize(help.size() - 3);
  writeBytes("cut.hlp", help);
  ToolRun run = txhc({"--decompile", path("cut.hlp"), "-"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("runs past the end of the file"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace txtest
