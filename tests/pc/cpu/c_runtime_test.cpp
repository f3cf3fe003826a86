// C programs compiled for DOS (small-model .COM files with the compiler's own
// DOS runtime) in the emulated PC: what their start-up, stdio, argument
// parsing and exit code need of DOS, seen in the bytes they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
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


INSTANTIATE_TEST_SUITE_P(
    Table, CArguments,
    ::testing::Values(Arguments{"", 1, ""},
                      Arguments{" one", 2, "1 [one]\r\n"},
                      Arguments{"  one   two\tthree  ", 4, "1 [one]\r\n2 [two]\r\n3 [three]\r\n"},
                      Arguments{" C:\\DIR\\FILE.TXT /X", 3, "1 [C:\\DIR\\FILE.TXT]\r\n2 [/X]\r\n"},
                      Arguments{"\t", 1, ""}));

// 126 characters, the most a command tail holds before its CR.
TEST(CArguments, TheLongestTailArrivesWhole) {
  const std::string kLongWord(123, 'w');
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
            "gone yes\r\n"
            "isatty keyboard 1 file 0\r\n");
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

struct Typing {
  const char* script;
  int count;
  std::string shown;  // row 1 of the screen, from its start
  const char* keys;   // KEYS.TXT: character and scan code of each key
};

class CKeys : public ::testing::TestWithParam<Typing> {};

// getch takes keys through INT 16h, putch and cputs show them through INT 10h.
TEST_P(CKeys, ConsoleFunctionsReadTheKeyboardAndWriteTheScreen) {
  const Typing& t = GetParam();
  RealMachine rm;
  pc::KeyScript script;
  ASSERT_EQ(pc::parseKeyScript(t.script, script), "");
  pc::ScriptSource keys(script);
  rm.machine().setInputSource(&keys);
  EXPECT_EQ(rm.run("CKEYS.COM"), t.count);
  EXPECT_EQ(rm.row(1).substr(0, t.shown.size() + 1), t.shown + " ");
  EXPECT_EQ(FileText(rm.folder() / "KEYS.TXT"), t.keys);
  EXPECT_EQ(rm.output(), "");  // nothing went through DOS's standard output
}

INSTANTIATE_TEST_SUITE_P(
    Table, CKeys,
    ::testing::Values(Typing{"Enter", 0, "keys:", "0d:1c\nkbhit none\n"},
                      Typing{"\"aZ1\" Enter", 3, "keys: aZ1", "61:1e\n5a:2c\n31:02\n0d:1c\nkbhit none\n"},
                      // An extended key: character 0, its scan code above.
                      Typing{"\"q\" F1 Enter", 2, std::string("keys: q\0", 8), "71:10\n00:3b\n0d:1c\nkbhit none\n"}));

struct Moment {
  uint16_t year, monthDay, hourMinute, second;  // as 2Bh (CX, DX) and 2Dh (CH CL, DH) take them
  const char* printed;
};

class CTime : public ::testing::TestWithParam<Moment> {};

// time() reads DOS's date (2Ah) and time (2Ch). The runtime counts the day
// of the month from 1 as a whole day already gone, so its seconds are one
// day ahead; DOSBox shows the same of its host's date.
TEST_P(CTime, TimeReadsTheDateAndTimeDosKeeps) {
  const Moment& m = GetParam();
  RealMachine rm;
  pc::Regs r;
  r.ax = 0x2B00;
  r.cx = m.year;
  r.dx = m.monthDay;
  rm.machine().interrupt(0x21, r);
  ASSERT_EQ(r.al(), 0);
  r = pc::Regs{};
  r.ax = 0x2D00;
  r.cx = m.hourMinute;
  r.dx = static_cast<uint16_t>(m.second << 8);
  rm.machine().interrupt(0x21, r);
  ASSERT_EQ(r.al(), 0);
  EXPECT_EQ(rm.run("CTIME.COM"), 0);
  EXPECT_EQ(rm.output(), m.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CTime,
    ::testing::Values(Moment{2024, 0x021D, 0x0D2D, 10, "time 1709300710 Fri Mar 01 13:45:10 2024\r\n"},
                      Moment{1999, 0x0C1F, 0x173B, 58, "time 946771198 Sat Jan 01 23:59:58 2000\r\n"},
                      Moment{1980, 0x0101, 0x0000, 0, "time 315619200 Wed Jan 02 00:00:00 1980\r\n"}));

}  // namespace
