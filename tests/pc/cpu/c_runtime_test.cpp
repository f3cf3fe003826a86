// C programs compiled for DOS (small-model .COM files with the compiler's own
// DOS runtime) in the emulated PC: what their start-up, stdio, argument
// parsing and exit code need of DOS, seen in the bytes they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/pc/cpu/real_machine.hpp"

namespace {

using cputest::RealMachine;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output is a device: the runtime ends its lines with CR LF there.
TEST(CRuntime, PrintfFormatsToStandardOutputAndTheLastCountIsTheExitCode) {
  RealMachine rm;
  EXPECT_EQ(rm.run("CPRINT.COM"), 23);
  EXPECT_EQ(rm.output(),
            "int 0 -1 32767 -32768\r\n"
            "unsigned 65535 beef beef 10\r\n"
            "long 100000 -2147483648 4294967295 12345678\r\n"
            "width [   42] [42   ] [00042] [+42]\r\n"
            "string [abc] [     abc] [abc     ] [abc]\r\n"
            "char [DOS] percent %\r\n"
            "puts adds a new line\r\n"
            "fputs does not\r\n"
            "tail without a new line");
}

struct Arguments {
  const char* tail;
  int argc;
  const char* printed;  // after the "argc N" line
};

class CArguments : public ::testing::TestWithParam<Arguments> {};

// The runtime splits the PSP's command tail at blanks and tabs.
TEST_P(CArguments, TheCommandTailBecomesArgv) {
  const Arguments& a = GetParam();
  RealMachine rm;
  EXPECT_EQ(rm.run("CARGS.COM", a.tail), a.argc);
  EXPECT_EQ(rm.output(), "argc " + std::to_string(a.argc) + "\r\n" + a.printed);
}

const std::string kLongWord(120, 'w');

INSTANTIATE_TEST_SUITE_P(
    Table, CArguments,
    ::testing::Values(Arguments{"", 1, ""},
                      Arguments{" one", 2, "1 [one]\r\n"},
                      Arguments{"  one   two\tthree  ", 4, "1 [one]\r\n2 [two]\r\n3 [three]\r\n"},
                      Arguments{" C:\\DIR\\FILE.TXT /X", 3, "1 [C:\\DIR\\FILE.TXT]\r\n2 [/X]\r\n"},
                      Arguments{"\t", 1, ""}));

TEST(CArguments, ALongTailArrivesWhole) {
  RealMachine rm;
  EXPECT_EQ(rm.run("CARGS.COM", " " + kLongWord + " z"), 3);
  EXPECT_EQ(rm.output(), "argc 3\r\n1 [" + kLongWord + "]\r\n2 [z]\r\n");
}

TEST(CRuntime, FilesWrittenReadAndDeletedThroughStdio) {
  RealMachine rm;
  EXPECT_EQ(rm.run("CFILES.COM"), 0);
  EXPECT_EQ(rm.output(),
            "big 70000 [nnnnnooooooo]\r\n"
            "size 259 read 9: fa fb fc fd fe ff 45 4e 44\r\n"
            "line [first line\r\n]\r\n"
            "line [second 2\r\n]\r\n"
            "line [no end]\r\n"
            "missing not opened errno 2, no folder not made errno 2\r\n"
            "unlink done, again failed errno 2\r\n"
            "gone yes\r\n");
  std::string data;
  for (int i = 0; i < 256; ++i) data.push_back(static_cast<char>(i));
  EXPECT_EQ(FileText(rm.folder() / "DATA.BIN"), data + "END");
  // A file's text is written as the program gave it, with no CR added.
  EXPECT_EQ(FileText(rm.folder() / "LINES.TXT"), "first line\nsecond 2\nno end");
  std::string big = FileText(rm.folder() / "BIG.BIN");
  ASSERT_EQ(big.size(), 70000u);
  EXPECT_EQ(big.substr(64990, 20), "mmmmmmmmmmnnnnnnnnnn");
  EXPECT_EQ(big.back(), 'r');  // the 70th block: 'a' + 69 % 26
  EXPECT_FALSE(std::filesystem::exists(rm.folder() / "GONE.TXT"));
  EXPECT_FALSE(std::filesystem::exists(rm.folder() / "NOSUCH.TXT"));
  EXPECT_EQ(rm.machine().dos().openFiles(), 0);
}

struct Ending {
  const char* tail;
  int code;  // the return code DOS keeps: the low byte of what the program gave
  const char* printed;
};

class CExit : public ::testing::TestWithParam<Ending> {};

// Both ways out run the atexit handler and flush the unfinished line.
TEST_P(CExit, ExitCodeAtexitAndTheLastBufferedLine) {
  const Ending& e = GetParam();
  RealMachine rm;
  EXPECT_EQ(rm.run("CEXIT.COM", e.tail), e.code);
  EXPECT_EQ(rm.output(), e.printed);
  EXPECT_EQ(FileText(rm.folder() / "EXIT.TXT"), "atexit ran\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CExit,
    ::testing::Values(Ending{" exit 5", 5, "ending by exit with 5"},
                      Ending{" exit 0", 0, "ending by exit with 0"},
                      Ending{" return 255", 255, "ending by return with 255"},
                      Ending{" return 300", 44, "ending by return with 300"},
                      Ending{" exit 256", 0, "ending by exit with 256"}));

TEST(CExit, MissingArgumentsReturnBeforeAtexitIsSet) {
  RealMachine rm;
  EXPECT_EQ(rm.run("CEXIT.COM", " exit"), 99);
  EXPECT_EQ(rm.output(), "");
  EXPECT_FALSE(std::filesystem::exists(rm.folder() / "EXIT.TXT"));
}

}  // namespace
