// The host's command line: its options, the program's arguments and the tail.
#include <gtest/gtest.h>

#include "host/options.hpp"

namespace {

using host::CommandLine;
using host::HostOptions;
using host::parseCommandLine;

// One command line and its outcome. When an error is expected, programArguments is not compared,
// so those rows leave it empty.
struct OptionCase {
  std::vector<std::string> args;
  std::string error;  // the start of the message; empty: accepted
  std::vector<std::string> programArguments;
};

class CommandLineCases : public testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineCases, SplitsHostOptionsFromTheProgramsArguments) {
  const OptionCase& c = GetParam();
  CommandLine line = parseCommandLine(c.args, {});
  if (c.error.empty()) {
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.programArguments, c.programArguments);
  } else {
    // Only the start is compared, so a row need not repeat the rest of a message; the whole
    // message is printed when the test fails.
    EXPECT_TRUE(line.error.starts_with(c.error)) << line.error;
  }
}

// Host options end at the first argument that is not one, or at "--", which is itself dropped: in
// "--keys Esc /B --dump" the Esc is the value of --keys, /B ends the options, and --dump goes to
// the program although the host has an option of that name. A value may follow as the next
// argument or after "=". For --drive the form is checked first (DD=/x fails there), then the
// letter (1), then whether that letter may be mounted (t is refused as T:).
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    testing::Values(OptionCase{{}, "", {}}, OptionCase{{"/B"}, "", {"/B"}},
                    OptionCase{{"--no-mouse", "/B", "/U"}, "", {"/B", "/U"}},
                    OptionCase{{"--keys", "Esc", "/B", "--dump"}, "", {"/B", "--dump"}},
                    OptionCase{{"--", "--keys", "x"}, "", {"--keys", "x"}},
                    OptionCase{{"--keys=Esc Enter", "a"}, "", {"a"}},
                    OptionCase{{"--keys"}, "--keys needs a value", {}},
                    OptionCase{{"--dump", ""}, "--dump needs a file name", {}},
                    OptionCase{{"--colour"}, "unknown option --colour", {}},
                    OptionCase{{"--no-mouse=1"}, "--no-mouse takes no value", {}},
                    OptionCase{{"--display", "Ega"}, "unknown display type 'Ega'", {}},
                    OptionCase{{"--dos-version", "five"}, "--dos-version wants", {}},
                    OptionCase{{"--prn", ""}, "--prn needs a file name", {}},
                    OptionCase{{"--drive", "D=/srv/data,ro", "--drive=e=here", "/X"}, "", {"/X"}},
                    OptionCase{{"--drive", "C=/elsewhere"}, "", {}},
                    OptionCase{{"--drive", "D"}, "--drive wants LETTER=FOLDER[,ro]", {}},
                    OptionCase{{"--drive", "D="}, "--drive wants LETTER=FOLDER[,ro]", {}},
                    OptionCase{{"--drive", "D=,ro"}, "--drive wants LETTER=FOLDER[,ro]", {}},
                    OptionCase{{"--drive", "DD=/x"}, "--drive wants LETTER=FOLDER[,ro]", {}},
                    OptionCase{{"--drive", "/srv/data"}, "--drive wants LETTER=FOLDER[,ro]", {}},
                    OptionCase{{"--drive", "1=/x"}, "--drive: '1' is no drive letter", {}},
                    OptionCase{{"--drive", "t=/x"}, "--drive cannot mount T:", {}},
                    OptionCase{{"--drive", "D=/a", "--drive", "d=/b"}, "--drive: D: is mounted already", {}}));

TEST(CommandLine, EveryOptionReachesTheOptions) {
  // The values differ from what a plain run would use where they can, so an option that is parsed
  // but not stored shows up below. --help does not stop the parsing: /X after it still reaches the
  // program.
  CommandLine line = parseCommandLine({"--keys", "a b", "--dump", "-", "--no-mouse", "--display", "hercules",
                                       "--dos-version", "3.3", "--prn", "out.prn", "--top-left", "--help", "/X"},
                                      {});
  ASSERT_EQ(line.error, "");
  const HostOptions& o = line.options;
  EXPECT_TRUE(o.haveKeys);
  EXPECT_EQ(o.keys, "a b");
  EXPECT_TRUE(o.haveDump);
  EXPECT_EQ(o.dump, "-");
  EXPECT_FALSE(o.mouse);
  EXPECT_EQ(o.display, pc::Display::Hercules);
  EXPECT_EQ(o.dosMajor, 3);
  // The minor version counts hundredths, so 3.3 is 3 and 30, not 3 and 3.
  EXPECT_EQ(o.dosMinor, 30);
  EXPECT_EQ(o.printerFile, "out.prn");
  EXPECT_TRUE(o.topLeft);
  EXPECT_TRUE(o.help);
  EXPECT_EQ(line.programArguments, std::vector<std::string>{"/X"});
}

TEST(CommandLine, DrivesAreKeptInTheOrderGivenWithLetterFolderAndAccess) {
  // Only one ",ro" at the very end is taken as the access: "x,ro,ro" leaves the folder "x,ro",
  // read-only, and the comma in "my,folder" belongs to the name. Letters are stored in upper case.
  CommandLine line = parseCommandLine({"--drive", "d=/srv/data,ro", "--drive", "C=my,folder", "--drive=X=x,ro,ro"}, {});
  ASSERT_EQ(line.error, "");
  std::vector<std::string> drives;
  // The inner brackets make a std::string first; adding "=" straight to the letter would be
  // pointer arithmetic on the literal.
  for (const auto& d : line.options.drives) drives.push_back(d.letter + ("=" + d.folder) + (d.readOnly ? " ro" : ""));
  EXPECT_EQ(drives, (std::vector<std::string>{"D=/srv/data ro", "C=my,folder", "X=x,ro ro"}));
}

TEST(CommandLine, ADriveTheProgramMountsItselfCannotBeGivenAgain) {
  HostOptions defaults;
  // Drives in the defaults count as mounted before the first argument is read, so h, taken as H,
  // clashes with this one.
  defaults.drives.push_back({'H', "/help", true});
  CommandLine line = parseCommandLine({"--drive", "h=/other"}, defaults);
  EXPECT_TRUE(line.error.starts_with("--drive: H: is mounted already")) << line.error;
}

TEST(CommandLine, ADriveTheProgramMountsAfterReadingItGoesAheadOfTheGivenOnes) {
  CommandLine line = parseCommandLine({"--drive", "d=/data"}, {});
  // mountAhead reports success by an empty string. It puts the drive at the front of the list, so
  // H comes before the D that the command line gave.
  ASSERT_EQ(mountAhead(line.options, {'H', "/help", true}), "");
  ASSERT_EQ(line.options.drives.size(), 2u);
  EXPECT_EQ(line.options.drives[0].letter, 'H');
  EXPECT_EQ(line.options.drives[1].letter, 'D');
  EXPECT_EQ(mountAhead(line.options, {'D', "/help", true}), "--drive: D: is mounted already");
  // A refused drive leaves the list as it was.
  EXPECT_EQ(line.options.drives.size(), 2u);
}

TEST(CommandLine, TheProgramsDefaultsHoldUnlessAnOptionChangesThem) {
  HostOptions defaults;
  defaults.mouse = false;
  defaults.display = pc::Display::Monochrome;
  // The defaults are the starting values, and an option overwrites just its own: the version
  // changes here, while mouse and display keep what the program set.
  CommandLine line = parseCommandLine({"--dos-version", "2.1"}, defaults);
  EXPECT_FALSE(line.options.mouse);
  EXPECT_EQ(line.options.display, pc::Display::Monochrome);
  EXPECT_EQ(line.options.dosMajor, 2);
  EXPECT_EQ(line.options.dosMinor, 10);
  EXPECT_FALSE(line.options.haveKeys);
  EXPECT_FALSE(line.options.haveDump);
}

// No arguments give an empty tail, without the leading blank. Nothing is quoted, so "a b" and "c"
// come out as " a b c" and the border between the arguments is lost.
TEST(CommandTail, ArgumentsJoinedByBlanksBehindALeadingBlank) {
  EXPECT_EQ(host::commandTail({}), "");
  EXPECT_EQ(host::commandTail({"/B"}), " /B");
  EXPECT_EQ(host::commandTail({"/B", "/U"}), " /B /U");
  EXPECT_EQ(host::commandTail({"a b", "c"}), " a b c");
}

TEST(DosVersion, WrittenAsDosNamesIt) {
  struct Case {
    std::string text;
    bool ok;
    int major, minor;
  };
  // The minor part is one or two digits read as hundredths: "3.3" and "3.30" both give 30, and
  // "2.11" gives 11. Without a point it is 0. A major version of 1, a third digit, a missing part
  // on either side of the point and trailing letters are refused.
  for (const Case& c : {Case{"5.0", true, 5, 0}, Case{"5", true, 5, 0}, Case{"3.3", true, 3, 30},
                        Case{"3.30", true, 3, 30}, Case{"6.22", true, 6, 22}, Case{"2.11", true, 2, 11},
                        Case{"1.0", false, 0, 0}, Case{"3.300", false, 0, 0}, Case{"3.", false, 0, 0},
                        Case{".5", false, 0, 0}, Case{"3.3a", false, 0, 0}, Case{"", false, 0, 0}}) {
    uint8_t major = 0, minor = 0;
    EXPECT_EQ(host::dosVersionFromText(c.text, major, minor), c.ok) << c.text;
    // The outputs are compared only for accepted texts; after a refusal the test expects nothing
    // of them.
    if (c.ok) {
      EXPECT_EQ(major, c.major) << c.text;
      EXPECT_EQ(minor, c.minor) << c.text;
    }
  }
}

TEST(Display, NamedAsTheAdaptersAreInAnyCase) {
  pc::Display d{};
  EXPECT_TRUE(host::displayByName("VgaMonochromeInColourMode", d));
  EXPECT_EQ(d, pc::Display::VgaMonochromeInColourMode);
  EXPECT_TRUE(host::displayByName("cga", d));
  EXPECT_EQ(d, pc::Display::Cga);
  EXPECT_TRUE(host::displayByName("EGAENHANCED", d));
  EXPECT_EQ(d, pc::Display::EgaEnhanced);
  // The whole name must match: "Vga" is merely the beginning of a display's name.
  EXPECT_FALSE(host::displayByName("Vga", d));
}

}  // namespace
