// The help source format: what a source compiles to, and every error.
#include <gtest/gtest.h>

#include "helpfile/help_data_writer.hpp"
#include "helpfile/text_expansion.hpp"
#include "helpfile/help_data_reading.hpp"
#include "tools/txhc/host_files.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "helpfile/source/shown_screens.hpp"

namespace {

using helpsource::ParseHelpSource;

// Settings before the first SCREEN are defaults. The first screen gives none of its own and takes
// them; the second overrides them. Colours come in three notations: decimal, 0x1E (30) and 70h
// (112). The links name their screens in mixed case, and two of them lead to a screen defined
// further down.
constexpr const char* kTwoScreens =
    "; defaults\n"
    "WINDOW 5 3 30 6\n"
    "BOX -2\n"
    "COLORS 31 27 0x1E\n"
    "\n"
    "SCREEN First page\n"
    "TEXT\n"
    " Go to [the second>second page] or [back>FIRST PAGE].\n"
    "\n"
    "   [Second>Second Page]\n"
    "END\n"
    "SCREEN SECOND PAGE\n"
    "WINDOW 10 4 20 3\n"
    "BOX 177\n"
    "COLORS 70h 7 15\n"
    "AUTOLINK ON\n"
    "TEXT\n"
    "[[x] \xE2\x94\x82 [#00][#FF]\n"
    "END\n";

TEST(HelpSource, ScreensTakeDefaultsAndTheirOwnSettings) {
  auto parsed = ParseHelpSource(kTwoScreens);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  auto screens = helpsource::ShownScreens(parsed.help);
  ASSERT_EQ(screens.size(), 2u);
  const auto& first = screens[0];
  EXPECT_EQ(first.name, "FIRST PAGE");
  EXPECT_EQ(std::vector<int>({first.left, first.top, first.width, first.lines, first.boxType}),
            std::vector<int>({5, 3, 30, 6, -2}));
  EXPECT_EQ(std::vector<int>({first.boxColor, first.textColor, first.linkColor}), std::vector<int>({31, 27, 30}));
  EXPECT_FALSE(first.autoLink);
  const auto& second = screens[1];
  EXPECT_EQ(std::vector<int>({second.left, second.top, second.width, second.lines, second.boxType}),
            std::vector<int>({10, 4, 20, 3, 177}));
  EXPECT_EQ(std::vector<int>({second.boxColor, second.textColor, second.linkColor}), std::vector<int>({0x70, 7, 15}));
  EXPECT_TRUE(second.autoLink);
}

TEST(HelpSource, LinksShowTheirTextInPlaceAndLeadByName) {
  auto parsed = ParseHelpSource(kTwoScreens);
  ASSERT_TRUE(parsed.errors.empty());
  auto first = helpsource::ShownScreens(parsed.help)[0];
  // The link text takes up columns, the brackets and the target do not. " Go to " fills 7 columns,
  // so "the second" starts at 8 and ends at 17, " or " runs to 21 and "back" starts at 22. Blanks
  // fill the line to the window width of 30.
  EXPECT_EQ(first.text[0], " Go to the second or back.    ");
  EXPECT_EQ(first.text[1], std::string(30, ' '));
  EXPECT_EQ(first.text[2], "   Second                     ");
  EXPECT_EQ(first.text[5], std::string(30, ' '));  // padded to the window's lines
  // The fields are line, column, whether the slot is empty, target screen and text; lines, columns
  // and screens count from 1.
  std::vector<helpsource::ShownLink> links = {{1, 8, false, 2, "the second"}, {1, 22, false, 1, "back"},
                                        {3, 4, false, 2, "Second"}};
  EXPECT_EQ(first.links, links);
  // One link table entry per target and text, in the order they are placed.
  ASSERT_EQ(parsed.help.links.size(), 3u);
  // The first and third links both lead to screen 2, yet their texts differ, so they take separate
  // entries, 1 and 3.
  EXPECT_EQ(parsed.help.screens[0].slots[0].linkNo, 1);
  EXPECT_EQ(parsed.help.screens[0].slots[2].linkNo, 3);
}

TEST(HelpSource, EscapesAndCodePageCharacters) {
  auto parsed = ParseHelpSource(kTwoScreens);
  ASSERT_TRUE(parsed.errors.empty());
  auto second = helpsource::ShownScreens(parsed.help)[1];
  // "[[" gives one bracket. The three UTF-8 bytes E2 94 82 become the single code page byte B3, so
  // the text is 8 characters and 12 blanks complete the 20. The NUL is added as a char because a
  // literal would end at it.
  EXPECT_EQ(second.text[0], std::string("[x] \xB3 ") + '\0' + "\xFF" + std::string(12, ' '));
}

TEST(HelpSource, EmptySlotsAndTheEndLineEscape) {
  // "[>]" has neither text nor target: it makes an empty slot at column 3 and takes no room, so
  // "cd" follows "ab" directly. "[#45]ND" shows END without closing the block, while "END" with
  // trailing blanks does close it.
  auto parsed = ParseHelpSource(
      "WINDOW 1 1 20 3\nSCREEN A\nTEXT\nab[>]cd\n[#45]ND\nEND   \nSCREEN B\nTEXT\n   \nEND\n");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  auto a = helpsource::ShownScreens(parsed.help)[0];
  EXPECT_EQ(a.text[0].substr(0, 5), "abcd ");
  EXPECT_EQ(a.text[1].substr(0, 4), "END ");
  std::vector<helpsource::ShownLink> links = {{1, 3, true, 0, ""}};
  EXPECT_EQ(a.links, links);
  // The one text line holds nothing but blanks; it is stored as an empty string, like the two
  // lines added to fill the window.
  EXPECT_EQ(parsed.help.screens[1].storedLines, std::vector<std::string>(3, ""));
}

TEST(HelpSource, StoredLinesAreEncodedAndNamesIndexed) {
  auto parsed = ParseHelpSource("WINDOW 1 1 40 2\nSCREEN b\nTEXT\nA      b.....\nEND\nSCREEN a\nSCREEN AB\n");
  ASSERT_TRUE(parsed.errors.empty());
  EXPECT_EQ(parsed.help.screens[0].storedLines[0], helpfile::EncodeText("A      b.....").value());
  // The line is 13 characters as typed: "A", 6 blanks, "b" and 5 dots. A smaller size shows that
  // the encoding shortened it.
  EXPECT_LT(parsed.help.screens[0].storedLines[0].size(), 13u);
  // Entries are positions, from 0, in the list given: in sorted order come A (1), AB (2) and B
  // (0).
  EXPECT_EQ(helpfile::NameIndex::sorted({"B", "A", "AB"}).entries, (std::vector<uint16_t>{1, 2, 0}));
}

TEST(HelpSource, AcceptsCarriageReturnsAndAByteOrderMark) {
  // A byte order mark left in place would become part of the first directive, and a carriage
  // return left on "END" or "hi" would spoil the closing line or the text.
  auto parsed = ParseHelpSource("\xEF\xBB\xBFWINDOW 1 1 10 1\r\nSCREEN X\r\nTEXT\r\nhi\r\nEND\r\n");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  EXPECT_EQ(helpsource::ShownScreens(parsed.help)[0].text[0], "hi        ");
}

struct ErrorCase {
  const char* what;
  const char* source;
  // Counted from 1; 0 when the error belongs to no line, as for a source without screens.
  int line;
  const char* message;  // a part of the message
};

// The frame adds one cell on each side: left 70 with width 10 reaches 70 + 10 + 1 = 81, and top 20
// with 5 lines reaches 26. The shadow of box type -1 adds 2 columns and 1 row: 68 + 10 + 1 + 2 =
// 81 and 22 + 2 + 1 + 1 = 26. A text line holds width - 2 characters, counted as shown, so
// "12345[abcd>A]" is 9. A TEXT block that is not closed or has too many lines is reported at its
// TEXT line.
const ErrorCase kErrorCases[] = {
    {"unknown directive", "WINDOW 1 1 10 2\nSCREEN A\nCOLOUR 1 2 3\n", 3, "unknown directive \"COLOUR\""},
    {"not a number", "WINDOW 1 1 ten 2\nSCREEN A\n", 1, "\"ten\" is not a number"},
    {"too few numbers", "WINDOW 1 1 10\nSCREEN A\n", 1, "WINDOW needs 4 numbers"},
    {"width out of range", "WINDOW 1 1 0 2\nSCREEN A\n", 1, "window width 0 is outside 1-78"},
    {"wider than the screen", "WINDOW 1 1 90 2\nSCREEN A\n", 1,
     "window width 90 is outside 1-78 (a window and its frame must fit the 80 x 25 screen)"},
    {"lines out of range", "WINDOW 1 1 10 24\nSCREEN A\n", 1, "window lines 24 is outside 1-23"},
    {"off the right edge", "SCREEN A\nWINDOW 70 1 10 2\n", 2, "its border reaches column 81"},
    {"off the bottom", "SCREEN A\nWINDOW 1 20 10 5\n", 2, "its border reaches row 26"},
    {"shadow off the right edge", "SCREEN A\nWINDOW 68 1 10 2\nBOX -1\n", 2, "with its shadow reaches column 81"},
    {"shadow off the bottom", "SCREEN A\nWINDOW 1 22 10 2\nBOX -1\n", 2, "with its shadow reaches row 26"},
    {"line longer than width-2", "WINDOW 1 1 10 2\nSCREEN A\nTEXT\n123456789\nEND\n", 4,
     "the line is 9 characters long; the window of screen \"A\" (width 10) holds 8"},
    {"link past width-2", "WINDOW 1 1 10 2\nSCREEN A\nTEXT\n12345[abcd>A]\nEND\n", 4, "the line is 9 characters long"},
    {"more lines than the window", "WINDOW 1 1 10 2\nSCREEN A\nTEXT\na\nb\nc\nEND\n", 3,
     "screen \"A\" has 3 text lines; its window holds 2"},
    {"link to an unknown screen", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\n[go>NOWHERE]\nEND\n", 4,
     "link to unknown screen \"NOWHERE\""},
    {"link to a misspelt screen", "WINDOW 1 1 20 2\nSCREEN CONTENTS\nTEXT\n[go>CONTNTS]\nEND\n", 4,
     "link to unknown screen \"CONTNTS\"; did you mean \"CONTENTS\"?"},
    {"text before TEXT", "WINDOW 1 1 20 2\nSCREEN A\nhello there\n", 3,
     "unknown directive \"hello\": expected SCREEN, WINDOW, BOX, COLORS, AUTOLINK or TEXT; text lines go between TEXT and END"},
    {"duplicate screen name", "WINDOW 1 1 20 2\nSCREEN A\nSCREEN a\n", 3, "duplicate screen name \"A\" (first at line 2)"},
    {"unclosed link bracket", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\nsee [this>A\nEND\n", 4,
     "unclosed link bracket: the \"[\" at column 5 has no \"]\""},
    {"link without a target", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\nsee [this]\nEND\n", 4, "has no \">\""},
    {"brackets meant as text", "WINDOW 1 1 30 2\nSCREEN A\nTEXT\ntxview [OPTIONS] FILE\nEND\n", 4,
     "the link at column 8 has no \">\" before the screen it leads to; for a \"[\" in the text write [["},
    {"link without text", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\nsee [>A]\nEND\n", 4, "has no text"},
    {"bracket inside a link", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\n[a[b>A]\nEND\n", 4, "a \"[\" inside the link"},
    {"TEXT without END", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\nsome text\n", 3, "TEXT without END"},
    {"END without TEXT", "WINDOW 1 1 20 2\nSCREEN A\nEND\n", 3, "END without TEXT"},
    {"TEXT outside a screen", "WINDOW 1 1 20 2\nTEXT\nSCREEN A\n", 2, "TEXT outside a screen"},
    {"second TEXT", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\nEND\nTEXT\nEND\n", 5, "has a second TEXT (the first at line 3)"},
    {"no screens", "; nothing\nWINDOW 1 1 20 2\n", 0, "no screens"},
    {"no window", "SCREEN A\nTEXT\nEND\n", 1, "has no WINDOW, and there is no default WINDOW"},
    {"setting given twice", "WINDOW 1 1 20 2\nSCREEN A\nBOX 1\nBOX 2\n", 4, "gives BOX twice (first at line 3)"},
    {"attribute 0", "WINDOW 1 1 20 2\nCOLORS 0 7 15\nSCREEN A\n", 2, "attribute 0 is outside 1-127"},
    {"attribute 128", "WINDOW 1 1 20 2\nSCREEN A\nCOLORS 7 7 128\n", 3, "attribute 128 is outside 1-127"},
    {"box type 0", "WINDOW 1 1 20 2\nSCREEN A\nBOX 0\n", 3, "box type 0 is not a box"},
    {"box type 256", "WINDOW 1 1 20 2\nSCREEN A\nBOX 256\n", 3, "box type 256 is not a box"},
    {"box type -256", "WINDOW 1 1 20 2\nSCREEN A\nBOX -256\n", 3, "box type -256 is not a box"},
    {"autolink value", "WINDOW 1 1 20 2\nSCREEN A\nAUTOLINK YES\n", 3, "AUTOLINK takes ON or OFF"},
    {"screen without a name", "WINDOW 1 1 20 2\nSCREEN   \n", 2, "SCREEN needs a name"},
    {"tab in text", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\na\tb\nEND\n", 4, "a tab character at column 2"},
    {"character outside code page 437", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\n5 \xE2\x82\xAC\nEND\n", 4,
     "the character U+20AC at column 3 is not in code page 437"},
    {"invalid UTF-8", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\n\xC3(\nEND\n", 4, "not valid UTF-8"},
};

class HelpSourceErrors : public ::testing::TestWithParam<ErrorCase> {};

// One mistake must give exactly one error, with no follow-on errors from later lines, and no
// screens at all, so that a caller has no partial result to write.
TEST_P(HelpSourceErrors, AreReportedWithTheirLineAndNothingCompiled) {
  const ErrorCase& c = GetParam();
  auto parsed = ParseHelpSource(c.source);
  ASSERT_EQ(parsed.errors.size(), 1u) << c.what << ": "
                                      << (parsed.errors.empty() ? "no error" : parsed.errors[1].message);
  EXPECT_EQ(parsed.errors[0].line, c.line) << c.what;
  EXPECT_NE(parsed.errors[0].message.find(c.message), std::string::npos) << c.what << ": " << parsed.errors[0].message;
  EXPECT_TRUE(parsed.help.screens.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCase, HelpSourceErrors, ::testing::ValuesIn(kErrorCases));

TEST(HelpSource, ReportsEveryErrorInLineOrder) {
  auto parsed = ParseHelpSource("WINDOW 1 1 10 2\nSCREEN A\nBOX 0\nTEXT\n[x>B]\n0123456789\nEND\nFOO\n");
  std::vector<int> lines;
  for (const auto& e : parsed.errors) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 6, 8}));
}

// A message quotes source text and names up to one screen line, however
// long they are: 73 columns and "..." beyond 76.
TEST(HelpSource, MessagesQuoteAtMostOneScreenLine) {
  struct Case {
    std::string what, source, message;
  };
  // 73 characters plus "..." make the 76 of the limit. e73 has 73 two-byte characters, 146 bytes
  // in UTF-8, so cutting by bytes would give a different text.
  const std::string x73(73, 'X'), e73 = [] {
    std::string e;
    for (int k = 0; k < 73; ++k) e += "\u00E9";
    return e;
  }();
  const std::vector<Case> cases = {
      {"a directive of 10 MB", std::string(10'000'000, 'X') + "\n",
       "unknown directive \"" + x73 + "...\": expected SCREEN, WINDOW, BOX, COLORS, AUTOLINK or TEXT"},
      {"a directive of 76 characters", std::string(76, 'X') + "\n", "unknown directive \"" + std::string(76, 'X') + "\""},
      {"a directive of 77 characters", std::string(77, 'X') + "\n", "unknown directive \"" + x73 + "...\""},
      {"cut between characters, not bytes", e73 + "\u00E9\u00E9\u00E9\u00E9\n", "unknown directive \"" + e73 + "...\""},
      {"a number of 1 MB", "WINDOW 1 1 " + std::string(1'000'000, '9') + " 2\n", "\"" + std::string(73, '9') + "...\" is not a number"},
      {"a link target", "WINDOW 1 1 20 2\nSCREEN A\nTEXT\n[go>" + std::string(1000, 'N') + "]\nEND\n",
       "link to unknown screen \"" + std::string(73, 'N') + "...\""},
      {"a screen name", "WINDOW 1 1 20 2\nSCREEN " + std::string(1000, 'N') + "\nSCREEN " + std::string(1000, 'N') + "\n",
       "duplicate screen name \"" + std::string(73, 'N') + "...\" (first at line 2)"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseHelpSource(c.source);
    ASSERT_FALSE(parsed.errors.empty()) << c.what;
    const std::string& message = parsed.errors.back().message;
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what;
    // This bounds the rest of the message too, in bytes, so a long name quoted uncut further on
    // would fail here.
    EXPECT_LT(message.size(), 250u) << c.what;
  }
}

// The help file's fields hold names of 65535 characters, 32767 screens and
// 65535 different links; a source beyond one of them is refused at the line
// that goes beyond it, never stored with a length or count that wraps.
std::string NamedScreen(const std::string& name) { return "WINDOW 1 1 10 1\nSCREEN " + name + "\n"; }

std::string Repeated(const std::string& text, size_t count) {
  std::string out;
  for (size_t k = 0; k < count; ++k) out += text;
  return out;
}

std::string Screens(int count) {
  std::string source = "WINDOW 1 1 10 1\n";
  for (int n = 1; n <= count; ++n) source += "SCREEN S" + std::to_string(n) + "\n";
  return source;
}

// `count` different links, 255 a screen and 38 a line: link k leads to
// screen S(k % 256) with a text of two letters from k / 256. `lastLine` is
// the line of the last link.
std::string Links(size_t count, int& lastLine) {
  // Two-letter links, 38 to a line, fill 76 columns, all that a window of width 78 holds. 255
  // links need 7 lines: six full ones with 228 and one with 27.
  std::string source = "WINDOW 1 1 78 7\n";
  int line = 1;
  // Screens S0 to S255 must exist as targets, however few links there are. Beyond that the
  // division rounds up: 65535 links need 257 screens, 65536 need 258.
  size_t screens = std::max<size_t>(256, (count + 254) / 255);
  for (size_t n = 0, k = 0; n < screens; ++n) {
    source += "SCREEN S" + std::to_string(n) + "\nTEXT\n";
    line += 2;
    for (size_t onScreen = 0; onScreen < 255 && k < count; ++line) {
      for (size_t onLine = 0; onLine < 38 && onScreen < 255 && k < count; ++onLine, ++onScreen, ++k) {
        // k / 256 is split into two base 16 digits, written a to p. With 256 targets this gives
        // 256 * 256 = 65536 different links, just enough for the larger case; a higher count would
        // run past "p".
        char text[3] = {static_cast<char>('a' + k / 256 / 16), static_cast<char>('a' + k / 256 % 16), 0};
        source += std::string("[") + text + ">S" + std::to_string(k % 256) + "]";
        // line counts finished lines, so the one being built is line + 1. For 65536 links the last
        // is 1 + 257 * 10 + 2 + 1 = 2574.
        lastLine = line + 1;
      }
      source += "\n";
    }
    source += "END\n";
    ++line;
  }
  return source;
}

TEST(HelpSource, WhatTheFileCannotHoldIsRefusedAtItsLine) {
  struct Case {
    std::string what, source;
    int line;             // of the error
    std::string message;  // "" when it compiles
  };
  int links65535 = 0, links65536 = 0;
  // Links sets the line number through its reference before the next field reads it, because
  // braces evaluate left to right; the last case relies on this order. The limits are 2^16 - 1 and
  // 2^15 - 1. Names are measured after escapes are decoded: 65535 times "[#41]" is 327675
  // characters of source and still fits.
  const std::vector<Case> cases = {
      {"a name of 65535 characters", NamedScreen(std::string(65535, 'N')), 0, ""},
      {"a name of 65535 escaped characters", NamedScreen(Repeated("[#41]", 65535)), 0, ""},
      {"a name of 65536 characters", NamedScreen(std::string(65536, 'N')), 2,
       "the screen name has 65536 characters; a help file holds names of up to 65535"},
      {"a name of 100000 characters", NamedScreen(std::string(100000, 'N')), 2,
       "the screen name has 100000 characters; a help file holds names of up to 65535"},
      {"a name of 65536 escaped characters", NamedScreen(Repeated("[#41]", 65536)), 2,
       "the screen name has more than 65535 characters; a help file holds names of up to 65535"},
      {"32767 screens", Screens(32767), 0, ""},
      {"32768 screens", Screens(32768), 32769, "more than 32767 screens; a help file holds at most 32767"},
      {"65535 links", Links(65535, links65535), 0, ""},
      {"65536 links", Links(65536, links65536), links65536, "more than 65535 different links; a help file holds at most 65535"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseHelpSource(c.source);
    if (c.message.empty()) {
      EXPECT_TRUE(parsed.errors.empty()) << c.what << ": " << parsed.errors.front().line << ": "
                                         << parsed.errors.front().message;
      // What is written reads back whole.
      std::vector<uint8_t> file = helpfile::WriteHelpData(parsed.help, 0);
      // A length or count cut to 16 bits could pass the parser but would show up here, as a read
      // error or as different screens.
      helpfile::HelpSource back;
      ASSERT_EQ(helpfile::ReadHelpSource(file, 0, back), "") << c.what;
      EXPECT_EQ(helpsource::ShownScreens(back), helpsource::ShownScreens(parsed.help)) << c.what;
      continue;
    }
    ASSERT_EQ(parsed.errors.size(), 1u) << c.what << ": " << (parsed.errors.empty() ? "no error" : parsed.errors[1].message);
    EXPECT_EQ(parsed.errors[0].line, c.line) << c.what;
    EXPECT_EQ(parsed.errors[0].message, c.message) << c.what;
  }
}

TEST(HelpSource, TheDocumentedExampleCompiles) {
  std::vector<uint8_t> page;
  ASSERT_EQ(txhc::ReadHostFile(TX_SOURCE_DIR "/docs/help-source.md", page), "");
  std::string text(page.begin(), page.end());
  // Skips the opening fence and its newline, 3 + 1 characters, so the fence must carry no language
  // name; the source ends at the next fence.
  size_t start = text.find("```", text.find("## An example")) + 4;
  auto parsed = ParseHelpSource(text.substr(start, text.find("```", start) - start));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().line << ": " << parsed.errors.front().message;
  auto screens = helpsource::ShownScreens(parsed.help);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[2].text[1].substr(0, 14), "  \xBA  Tarvix  \xBA");
  EXPECT_EQ(screens[2].links[0].target, 1);
}

}  // namespace
