// The context lookup: which word the cursor stands on, and the bisection
// over the name index that finds its screen.
#include <algorithm>
#include <string_view>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "tests/programs/tsr/tsr_fixture.hpp"
#include "programs/tsr/context_lookup.hpp"
#include "programs/tsr/help_data.hpp"

namespace tsr_test {
namespace {

// A line on row 20 of the foreground's screen, the cursor on one column of it,
// and the screen the pop-up shows.
struct LookupCase {
  const char* what;
  int column;  // where the text begins
  std::string text;
  int cursor;
  std::string shown;
};

// GoogleTest finds this function by the type of its argument and prints a failing case with it,
// instead of the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what << " \"" << c.text << "\" at " << c.cursor; }

class LookupTest : public TsrTest, public ::testing::WithParamInterface<LookupCase> {};

// A comma ends a word, while a full stop belongs to it until marks are stripped from its ends. So
// the column after "KEYS." still finds KEYS, but the one after "INDEX," touches no word and shows
// CONTENTS, as any failed lookup here does. A word reaching column 1 or 80 is tried without that
// column first: XINDEX at column 1 gives INDEX, and INDEX at column 1 is found on the second try,
// with the column included.
TEST_P(LookupTest, ShowsTheScreenNamedByTheWordUnderTheCursor) {
  WriteProgram("DEMOHLP.EXE", DemoBook());
  RunViewer();
  ASSERT_TRUE(machine->dos().lastRunStayedResident());
  const LookupCase& c = GetParam();
  RunForegroundUntilScriptEnds({{20, c.column, c.text}}, 20, c.cursor, "C-S-F1");
  // The blank behind the name keeps a screen whose name merely begins with the expected one from
  // matching.
  EXPECT_TRUE(ScreenShows("Screen " + c.shown + " ")) << Row(6);
}

// "See INDEX, or more." from column 30: I is column 34, X 38, the comma 39.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(LookupCase{"first letter", 30, "See INDEX, or more.", 34, "INDEX"},
                      LookupCase{"middle letter", 30, "See INDEX, or more.", 36, "INDEX"},
                      LookupCase{"last letter", 30, "See INDEX, or more.", 38, "INDEX"},
                      LookupCase{"comma after the word", 30, "See INDEX, or more.", 39, "INDEX"},
                      LookupCase{"blank after the comma", 30, "See INDEX, or more.", 40, "CONTENTS"},
                      LookupCase{"blank after a word", 30, "See INDEX or more.", 39, "INDEX"},
                      LookupCase{"between blanks", 30, "AB   CD", 33, "CONTENTS"},
                      LookupCase{"lower case", 30, "see index here", 36, "INDEX"},
                      LookupCase{"in parentheses", 30, "(KEYS)", 32, "KEYS"},
                      LookupCase{"before an equals sign", 30, "ERFLAG=5", 36, "ERFLAG"},
                      LookupCase{"without column 1 first", 1, "XINDEX more", 3, "INDEX"},
                      LookupCase{"with column 1 when that names a screen", 1, "INDEX more", 2, "INDEX"},
                      LookupCase{"cursor in column 1", 1, "KEYS typed", 1, "KEYS"},
                      LookupCase{"without column 80 first", 75, "INDEXY", 76, "INDEX"},
                      LookupCase{"with column 80 when that names a screen", 76, "INDEX", 77, "INDEX"},
                      LookupCase{"cursor in column 80", 77, "KEYS", 80, "KEYS"},
                      LookupCase{"whole line is the word", 1, "KEYS" + std::string(76, 'x'), 2, "CONTENTS"},
                      LookupCase{"NULs around the word are dropped", 30, std::string("\0INDEX\0", 7), 32, "INDEX"},
                      LookupCase{"name with a blank, first part", 30, "TWO WORDS", 31, "CONTENTS"},
                      LookupCase{"name with a blank, on the blank", 30, "TWO WORDS", 33, "CONTENTS"},
                      LookupCase{"no name matches", 30, "nothing", 32, "CONTENTS"},
                      LookupCase{"a prefix of a name", 30, "INDE", 31, "CONTENTS"},
                      LookupCase{"a name and more", 30, "INDEXES", 31, "CONTENTS"},
                      LookupCase{"on the full stop after the word", 30, "See KEYS. Then", 38, "KEYS"},
                      LookupCase{"just after the full stop", 30, "See KEYS. Then", 39, "KEYS"},
                      LookupCase{"in brackets", 30, "[KEYS]", 32, "KEYS"},
                      LookupCase{"in braces", 30, "{KEYS}", 32, "KEYS"},
                      LookupCase{"in double quotes", 30, "\"keys\"", 32, "KEYS"},
                      LookupCase{"several marks", 30, "ERFLAG?!", 33, "ERFLAG"},
                      LookupCase{"from column 1 with a full stop", 1, "KEYS.", 5, "KEYS"},
                      LookupCase{"to column 80 with a colon", 74, "ERFLAG:", 80, "ERFLAG"},
                      LookupCase{"a mark inside the word stays", 30, "KE.YS", 31, "CONTENTS"},
                      LookupCase{"a name and more before the mark", 30, "KEYSS.", 31, "CONTENTS"},
                      LookupCase{"only marks", 30, "[.]", 31, "CONTENTS"}));

// Each mark of sentence punctuation or bracket, at both ends of a word, the
// cursor on the mark behind it.
std::vector<LookupCase> PunctuationCases() {
  std::vector<LookupCase> cases;
  for (char mark : std::string_view(".:;?!\"`[]{}")) {
    // The text fills columns 30 to 35: the mark, KEYS in 31 to 34, and the mark again, which the
    // cursor is on. The same mark stands at both ends, so closing brackets are tried in front of a
    // word too.
    std::string text = std::string(1, mark) + "KEYS" + mark;
    cases.push_back(LookupCase{"", 30, text, 35, "KEYS"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Punctuation, LookupTest, ::testing::ValuesIn(PunctuationCases()));

TEST(WordAtTest, DelimitersEndWords) {
  std::string line(80, ' ');
  std::string text = "a(b)c,d/e\\f=g+h-i'j<k>l%m&n#o$p!q^r";
  line.replace(10, text.size(), text);
  // Letters stand at the even indexes with one delimiter between each two, so every word is a
  // single letter. Index 10 of the line is column 11, hence 11 + i. Taking 32 from a lower case
  // letter gives its capital, because WordAt returns the word in upper case.
  for (size_t i = 0; i < text.size(); i += 2) {
    EXPECT_EQ(tsr::WordAt(line, static_cast<int>(11 + i)), std::string(1, static_cast<char>(text[i] - 32)))
        << "at " << text[i];
  }
}

// This is the smallest index the bisection can meet: a single name, where the first entry is also
// the last.
TEST_F(TsrTest, OneScreenFileShowsItsScreenEitherWay) {
  txtest::HelpBook book;
  txtest::Screen only;
  only.name = "ONLY";
  only.left = 10;
  only.top = 5;
  only.text = {"Screen ONLY"};
  book.screens = {only};
  WriteProgram("DEMOHLP.EXE", book);
  RunViewer();
  RunForegroundUntilScriptEnds({{20, 30, "ONLY"}}, 20, 31, "C-S-F1");
  EXPECT_TRUE(ScreenShows("Screen ONLY"));
}

// Every name of a larger file is found; the screens are stored out of name order.
class ScreenNamedTest : public TsrTest {};

TEST_F(ScreenNamedTest, BisectionFindsEveryNameAndNothingElse) {
  txtest::HelpBook book;
  std::vector<std::string> names;
  // 7 and 23 have no common factor, so the 23 steps give each number from 10 to 32 once, in the
  // order N10, N17, N24, N31, N15 and so on. Stored order and name order therefore differ.
  for (int i = 0; i < 23; ++i) names.push_back("N" + std::to_string((i * 7) % 23 + 10));
  names.push_back("N1");  // a prefix of other names
  for (const std::string& name : names) {
    txtest::Screen s;
    s.name = name;
    s.text = {name};
    book.screens.push_back(s);
  }
  WriteProgram("BOOK.EXE", book);
  // The lookup runs in a program of its own, which owns the file handle.
  class Lookup : public pc::Program {
   public:
    explicit Lookup(const std::vector<std::string>& names) : names_(names) {}
    std::string name() const override { return "LOOKUP"; }
    int main(pc::Machine& m, const pc::ProcessInfo& p) override {
      helpfile::DosFiles files(m, {{0x0080, p.dataSeg}, 0x200, {0x0100, p.codeSeg}});
      tsr::BoundHelp help = tsr::OpenBoundHelp(files, "C:\\BOOK.EXE");
      EXPECT_TRUE(help.good) << help.error;
      // A screen's number is its place in the file counted from 1, not its place in the name
      // order: N17, stored second, must give 2.
      for (size_t k = 0; k < names_.size(); ++k) {
        EXPECT_EQ(tsr::ScreenNamed(files, help.handle, help.header, names_[k]), static_cast<int16_t>(k + 1))
            << names_[k];
      }
      // A name that is not found gives 1, the first screen. The list tries names before all
      // entries ("", N, N0), between two (N100) and after the last (N9, Z). The lower case n10
      // fails as well, so a caller has to pass the name in upper case.
      for (const char* other : {"", "N", "N0", "N100", "N9", "Z", "n10"})
        EXPECT_EQ(tsr::ScreenNamed(files, help.handle, help.header, other), 1) << other;
      int16_t ignored = 0;
      files.close(help.handle, ignored);
      return 0;
    }
    // 0x20 paragraphs are 512 bytes, enough for offset 0x0100 of the code segment, which main
    // hands to DosFiles, to lie inside the program's own memory.
    uint16_t codeParagraphs() const override { return 0x20; }

   private:
    const std::vector<std::string>& names_;
  };
  // The program object is passed in directly, so no LOOKUP.EXE has to be written to the drive. It
  // holds the names by reference, and they stay alive in this test while it runs.
  machine->dos().run(std::make_shared<Lookup>(names), "C:\\LOOKUP.EXE", "");
}

}  // namespace
}  // namespace tsr_test
