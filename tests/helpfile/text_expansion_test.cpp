// Expansion of stored text lines and the encoder that writes them.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "helpfile/text_expansion.hpp"

namespace {

using helpfile::EncodeText;
using helpfile::TxExpandText;

// The braces hold ints, so values above 7Fh such as 0xE2 can be listed without a narrowing error;
// the cast keeps the same eight bits. Characters are appended one at a time, so a 00h byte stays
// in the string instead of ending it.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// TxExpandText works in place. The parameter taken by value is the work copy, so the caller's
// stored string is still intact for a later comparison.
std::string Expanded(std::string stored) {
  TxExpandText(stored);
  return stored;
}

struct ExpansionCase {
  const char* what;
  std::string stored;
  std::string expanded;
};

// Two tables feed this fixture, StoredLines and NearTheEnd, so a change to the test body affects
// both.
class Expansion : public testing::TestWithParam<ExpansionCase> {};

TEST_P(Expansion, GivesTheCharactersTheWindowShows) {
  // The case text is streamed into the failure message because the generated test names carry only
  // an index.
  EXPECT_EQ(Expanded(GetParam().stored), GetParam().expanded) << GetParam().what;
}

// The marker bytes as these cases show them: FFh n is n blanks, FDh or FEh n c is n times c, and
// FCh keeps the next byte as it is. 80h to FBh is a blank and the byte less 80h, so E2h gives a
// blank and 62h, "b". Trailing blanks are cut after expansion: 41h FFh alone takes a blank, 20h,
// as its count, makes 32 blanks and ends as "A". Blanks before a character stay.
INSTANTIATE_TEST_SUITE_P(
    StoredLines, Expansion,
    testing::Values(
        ExpansionCase{"folded pair", Bytes({0x41, 0xE2, 0x44}), "A bD"},
        ExpansionCase{"blank run", Bytes({0xFF, 0x03, 0x41}), "   A"},
        ExpansionCase{"run", Bytes({0x41, 0xFD, 0x04, 0x2E, 0x42}), "A....B"},
        ExpansionCase{"literal box line", Bytes({0xFC, 0xB3, 0x41}), Bytes({0xB3, 0x41})},
        ExpansionCase{"trailing blank run", Bytes({0x41, 0xFF, 0x05}), "A"},
        ExpansionCase{"blank run of 0", Bytes({0x41, 0xFF, 0x00, 0x42}), "AB"},
        ExpansionCase{"plain text less trailing blanks", "Plain text.   ", "Plain text."},
        ExpansionCase{"only a blank run", Bytes({0xFF, 0x20}), ""},
        ExpansionCase{"literal 80h is not a folded pair", Bytes({0xFC, 0x80, 0x41}), Bytes({0x80, 0x41})},
        ExpansionCase{"literal FDh is not a run", Bytes({0xFC, 0xFD, 0x03, 0x41}), Bytes({0xFD, 0x03, 0x41})},
        ExpansionCase{"literal FFh", Bytes({0xFC, 0xFF}), Bytes({0xFF})},
        ExpansionCase{"FEh is a run like FDh", Bytes({0x41, 0xFE, 0x04, 0x2E, 0x42}), "A....B"},
        ExpansionCase{"run of 0", Bytes({0x41, 0xFD, 0x00, 0x2A, 0x42}), "AB"},
        ExpansionCase{"80h gives a blank and NUL", Bytes({0x80, 0x41}), Bytes({0x20, 0x00, 0x41})},
        ExpansionCase{"leading blanks of a run stay", Bytes({0xFF, 0x02, 0x58}), "  X"},
        ExpansionCase{"leading blank of a folded pair stays", Bytes({0xD8}), " X"},
        ExpansionCase{"run of 1 and 2", Bytes({0xFD, 0x01, 0x2D, 0xFD, 0x02, 0x3D, 0x41}), "-==A"},
        ExpansionCase{"run character missing at the end reads as a blank", Bytes({0x41, 0xFD, 0x03}), "A"},
        ExpansionCase{"count missing at the end reads as a blank", Bytes({0x41, 0xFF}), "A"},
        ExpansionCase{"run of 255 is cut at 128", Bytes({0xFD, 0xFF, 0x41}), std::string(128, 'A')},
        ExpansionCase{"inserted character is not examined again", Bytes({0xFC, 0xFC, 0x41}),
                      Bytes({0xFC, 0x41})}));

// Lines that reach the end of the work area: the in-place algorithm's own
// behaviour, which drops what moves past position 128 and leaves the last
// position as it was after a move to the left.
TEST(ExpansionWorkArea, OnlyTheFirst128StoredBytesTakePart) {
  // 133 stored bytes: the five after position 128 are not read, even though they are plain
  // characters.
  std::string stored = std::string(128, 'a') + "bcdef";
  EXPECT_EQ(Expanded(stored), std::string(128, 'a'));
}

TEST(ExpansionWorkArea, ExpansionBeyond128IsDropped) {
  // 7Eh is 126 blanks, so only two positions remain for "ABCD", and C and D fall off the end.
  std::string stored = Bytes({0xFF, 0x7E}) + "ABCD";
  EXPECT_EQ(Expanded(stored), std::string(126, ' ') + "AB");
}

TEST(ExpansionWorkArea, AMoveToTheLeftLeavesTheLastPositionAsItWas) {
  // 128 bytes of which a literal prefix removes one: the last stored byte
  // stays in position 128 and also moves to 127.
  std::string stored = Bytes({0xFC, 0x41}) + std::string(125, 'b') + "Z";
  // The result is still 128 long: A, 125 times b, and Z twice. The NearTheEnd case with 127 stored
  // bytes has the same shape and gives a single Z.
  EXPECT_EQ(Expanded(stored), "A" + std::string(125, 'b') + "ZZ");
}

TEST(ExpansionWorkArea, LiteralPairsOverALongLineRepeatTheLastByte) {
  // 63 literal pairs and "xy" fill the area; the rest of the 200 bytes is
  // never copied. Each removed prefix leaves a copy of "y" at the end.
  std::string stored;
  for (int k = 0; k < 63; ++k) stored += Bytes({0xFC, 0xB3});
  stored += "xy" + std::string(72, 'z');
  // The 63 pairs take 126 bytes and "xy" the last two. One y of its own and 63 copies make the 64
  // expected here, and 63 + 1 + 64 is again 128.
  EXPECT_EQ(Expanded(stored), std::string(63, '\xB3') + "x" + std::string(64, 'y'));
}

TEST(ExpansionWorkArea, AMarkerPushedToTheLastPositionIsLeftAsACharacter) {
  // The run pushes FC to position 128; its move to the left has nothing to
  // bring in, so position 128 keeps the marker byte.
  std::string stored = Bytes({0xFF, 0x7E}) + "A" + Bytes({0xFC}) + "BC";
  EXPECT_EQ(Expanded(stored), std::string(126, ' ') + "A" + Bytes({0xFC}));
}

TEST(ExpansionWorkArea, AFoldedPairAtPosition128LosesItsCharacter) {
  // The blank of the pair takes position 128 and the A would need 129. That blank is then a
  // trailing one and is cut, which leaves the 127 x.
  std::string stored = std::string(127, 'x') + Bytes({0xC1});
  EXPECT_EQ(Expanded(stored), std::string(127, 'x'));
}

TEST(ExpansionWorkArea, CountZeroMarkersOverTheWholeAreaStayAsTheyWere) {
  std::string stored;
  // In a short line such a pair vanishes, as in the "blank run of 0" case. Here the area is filled
  // with the same two bytes over and over, so a move to the left by two brings in just what it
  // removed. The last byte is 00h and not a blank, so nothing is trimmed either.
  for (int k = 0; k < 64; ++k) stored += Bytes({0xFF, 0x00});
  EXPECT_EQ(Expanded(stored), stored);
}

// Lines that come to within a few positions of the work area's end: the
// expansion is still what the stored form says, whether or not anything
// reaches position 128, and ExpandText gives what TxExpandText gives.
std::string FoldedPairs(int n) { return std::string(static_cast<size_t>(n), '\xC1'); }
// Builds the expected side for FoldedPairs: each stored C1h becomes the two characters " A", so
// 62, 63 and 64 pairs end at 124, 126 and 128.
std::string Repeated(const std::string& unit, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += unit;
  return s;
}

// The lengths step over the last positions of the area: 7Bh, 7Ch and 7Eh are 123, 124 and 126
// blanks, and with "AB" they end at 125, 126 and 128. The runs do the same from 120 characters
// with counts 5, 6 and 8. The second table on the same fixture needs its own prefix, since gtest
// tells instantiations apart by it.
INSTANTIATE_TEST_SUITE_P(
    NearTheEnd, Expansion,
    testing::Values(ExpansionCase{"125 characters", std::string(125, 'a'), std::string(125, 'a')},
                    ExpansionCase{"126 characters", std::string(126, 'a'), std::string(126, 'a')},
                    ExpansionCase{"128 characters", std::string(128, 'a'), std::string(128, 'a')},
                    ExpansionCase{"blank run to 125", Bytes({0xFF, 0x7B}) + "AB", std::string(123, ' ') + "AB"},
                    ExpansionCase{"blank run to 126", Bytes({0xFF, 0x7C}) + "AB", std::string(124, ' ') + "AB"},
                    ExpansionCase{"blank run to 128", Bytes({0xFF, 0x7E}) + "AB", std::string(126, ' ') + "AB"},
                    ExpansionCase{"62 folded pairs", FoldedPairs(62), Repeated(" A", 62)},
                    ExpansionCase{"63 folded pairs", FoldedPairs(63), Repeated(" A", 63)},
                    ExpansionCase{"64 folded pairs", FoldedPairs(64), Repeated(" A", 64)},
                    ExpansionCase{"run to 125", std::string(120, 'x') + Bytes({0xFD, 5, '-'}),
                                  std::string(120, 'x') + std::string(5, '-')},
                    ExpansionCase{"run to 126", std::string(120, 'x') + Bytes({0xFD, 6, '-'}),
                                  std::string(120, 'x') + std::string(6, '-')},
                    ExpansionCase{"run to 128", std::string(120, 'x') + Bytes({0xFD, 8, '-'}),
                                  std::string(120, 'x') + std::string(8, '-')},
                    ExpansionCase{"literal in 127 stored bytes", Bytes({0xFC, 0x41}) + std::string(124, 'b') + "Z",
                                  "A" + std::string(124, 'b') + "Z"}));

TEST(ExpansionInto, GivesTheSameCharactersAsInPlace) {
  // One line for each way the two functions could part: a plain expansion, stored bytes past the
  // area, a repeated last byte, a line that ends up empty, and a marker left at position 128.
  for (const std::string& stored : {Bytes({0x41, 0xE2, 0x44}), std::string(128, 'a') + "bcdef",
                                    Bytes({0xFC, 0x41}) + std::string(125, 'b') + "Z", Bytes({0xFF, 0x20}),
                                    Bytes({0xFF, 0x7E}) + "A" + Bytes({0xFC}) + "BC"}) {
    std::array<char, helpfile::kExpansionWidth> area;
    // The fill makes a position that is counted in the length but never written show up as # in
    // the comparison.
    area.fill('#');
    size_t length = helpfile::ExpandText(stored, area);
    // Only the first length characters count as the line; what the area holds after them is not
    // compared.
    EXPECT_EQ(std::string(area.data(), length), Expanded(stored));
  }
}

// ---- encoding ----

struct EncodingCase {
  const char* what;
  std::string text;
  std::string stored;
};

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, WritesTheCompactForm) {
  // The result is an optional. A refused line compares unequal to the expected string and fails
  // here without being dereferenced, and the empty string expected for a blank line is a different
  // result from a refusal.
  EXPECT_EQ(EncodeText(GetParam().text), GetParam().stored) << GetParam().what;
}

// A blank folds with the next character by adding 80h, which works up to 7Bh: the brace gives FBh,
// while bar and tilde would give FCh and FEh, which are markers. Two blanks fold to the single
// byte A0h where a blank run would need two. A lone B3h needs the FCh prefix, since by itself it
// reads as a blank and "3"; as the character of a run, CDh needs none.
INSTANTIATE_TEST_SUITE_P(
    Lines, Encoding,
    testing::Values(EncodingCase{"blank and character fold", "A bD", Bytes({0x41, 0xE2, 0x44})},
                    EncodingCase{"blank run", "   A", Bytes({0xFF, 0x03, 0x41})},
                    EncodingCase{"character run", "A....B", Bytes({0x41, 0xFD, 0x04, 0x2E, 0x42})},
                    EncodingCase{"high character", "\xB3" "A", Bytes({0xFC, 0xB3, 0x41})},
                    EncodingCase{"trailing blanks dropped", "A     ", "A"},
                    EncodingCase{"blank line", "     ", ""},
                    EncodingCase{"bar and tilde do not fold", " | ~", Bytes({0x20, 0x7C, 0x20, 0x7E})},
                    EncodingCase{"brace folds", " {", Bytes({0xFB})},
                    EncodingCase{"two blanks fold", "  A", Bytes({0xA0, 0x41})},
                    EncodingCase{"run of high characters", "\xCD\xCD\xCD\xCD", Bytes({0xFD, 0x04, 0xCD})}));

TEST(Encoding, LinesWithoutAStoredFormAreRefused) {
  std::string alternating;
  // Alternating two high characters rules out runs, and each needs its FCh prefix: 70 characters
  // would take 140 bytes, more than the 128 that expansion reads.
  for (int k = 0; k < 70; ++k) alternating += static_cast<char>(k % 2 ? 0xB3 : 0xBA);
  EXPECT_EQ(EncodeText(alternating), std::nullopt);
  // 129 equal characters would make a short run, but expansion cannot give back more than 128.
  EXPECT_EQ(EncodeText(std::string(129, 'x')), std::nullopt);
}

TEST(Encoding, ExpansionGivesEveryEncodedLineBack) {
  // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
  // instead of a distribution, whose results may differ between libraries. A failing round can
  // therefore be repeated by its number.
  std::mt19937 random(7);
  // Picked for the edges of the encoding: the blank is listed twice to make runs and folds
  // likelier, the brace is the last character that folds, bar, tilde and 7Fh do not, and FCh, FDh
  // and FFh are marker values appearing as text.
  const std::string alphabet = std::string("  ab.|{~\x7F\x01") + "\xB3\xCD\xFC\xFD\xFF";
  int encoded = 0;
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 76. Even so a line may be refused, because 76 high characters without
    // runs would need 152 bytes.
    std::string text(random() % 77, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    auto stored = EncodeText(text);
    if (!stored) continue;
    ++encoded;
    std::string back = *stored;
    // A line of blanks, or of nothing, is stored as an empty string, which already equals its
    // expected text.
    if (!back.empty()) TxExpandText(back);
    size_t end = text.find_last_not_of(' ');
    // Trailing blanks are not stored, so the line comes back without them. With no other character
    // in the text, find_last_not_of gives npos and the expected text is empty.
    EXPECT_EQ(back, text.substr(0, end == std::string::npos ? 0 : end + 1)) << "round " << round;
  }
  // Refused lines are skipped above, so without this count an encoder that refused everything
  // would pass.
  EXPECT_GT(encoded, 1900);
}

}  // namespace
