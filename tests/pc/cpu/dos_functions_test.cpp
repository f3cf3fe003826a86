// The DOS functions real programs call at their start and around files, as
// x86 code calls them: through INT 21h with its registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios/data_area.hpp"
#include "tests/pc/cpu/real_machine.hpp"

namespace {

using cputest::RealMachine;

// Checks DOS services by loading a register block, raising INT 21h and comparing the registers and
// emulated memory that come back. Where a service needs a running program around it, a built test
// program is run, or a small native one whose body raises the interrupt. Machines are built afresh
// for each test or table case, so a date or switch character set in one does not reach another,
// while calls within a test build on the state left by earlier ones.
constexpr uint16_t kSeg = 0x5000;  // scratch memory for strings and FCBs

// The block is taken by value, so the caller's registers stay as loaded unless the result is
// assigned back; tests use this to repeat a call with one register changed.
pc::Regs Dos(RealMachine& rm, pc::Regs r) {
  rm.machine().interrupt(0x21, r);
  return r;
}

pc::Regs Call(uint16_t ax) {
  pc::Regs r;
  r.ax = ax;
  return r;
}

struct Parse {
  const char* text;
  uint8_t flags;
  uint8_t al;
  const char* fcb;  // drive digit then 11 name characters
  int consumed;
};

class ParseFileName : public ::testing::TestWithParam<Parse> {};

TEST_P(ParseFileName, FillsTheFcbAsDosDoes) {
  const Parse& p = GetParam();
  RealMachine rm;
  pc::Memory& m = rm.machine().memory();
  std::string text = std::string(p.text) + '\r';
  m.write(kSeg, 0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  // Drive 9 and the # characters are markers: a field the parser leaves alone still shows them.
  // Flags 0x0E with empty text must keep all three fields, giving "9###########".
  m.write8(kSeg, 0x100, 9);  // what the FCB held
  m.fill(kSeg, 0x101, 11, '#');
  pc::Regs r = Call(static_cast<uint16_t>(0x2900 | p.flags));
  r.ds = r.es = kSeg;
  r.si = 0;
  r.di = 0x100;
  r = Dos(rm, r);
  EXPECT_EQ(r.al(), p.al);
  std::string fcb(1, static_cast<char>('0' + m.read8(kSeg, 0x100)));
  for (int i = 1; i <= 11; ++i) fcb.push_back(static_cast<char>(m.read8(kSeg, static_cast<uint16_t>(0x100 + i))));
  EXPECT_EQ(fcb, p.fcb);
  // SI started at 0, so it equals the characters consumed: two blanks, "c:" and "tool.c" make 10.
  // Characters cut from a long name count too, hence 15 for "longername.text".
  EXPECT_EQ(r.si, p.consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseFileName,
    ::testing::Values(Parse{"hello.txt", 0, 0, "0HELLO   TXT", 9},
                      Parse{"  c:tool.c rest", 0, 0, "3TOOL    C  ", 10},
                      Parse{"*.b?k", 0, 1, "0????????B?K", 5},
                      Parse{";name", 1, 0, "0NAME       ", 5},
                      Parse{"q:x", 0, 0xFF, "AX          ", 3},  // drive 17: its digit shows as A
                      Parse{"", 0x0E, 0, "9###########", 0},
                      Parse{"longername.text", 0, 0, "0LONGERNATEX", 15}));

TEST(DosFunctions, DateRejectsImpossibleDaysAndTimeFollowsTheTickCount) {
  RealMachine rm;
  pc::Regs r = Call(0x2B00);
  r.cx = 2023;
  r.dx = 0x021D;  // 29 February 2023
  EXPECT_EQ(Dos(rm, r).al(), 0xFF);
  // DX still holds 29 February from the refused call; only the year changes, and 2024 is a leap
  // year.
  r.cx = 2024;
  EXPECT_EQ(Dos(rm, r).al(), 0x00);
  r = Dos(rm, Call(0x2A00));
  EXPECT_EQ(r.cx, 2024);
  EXPECT_EQ(r.dx, 0x021D);
  EXPECT_EQ(r.al(), 4);  // a Thursday
  // One tick before midnight, then the tick that passes it: the next day.
  rm.machine().memory().write32(pc::kBiosDataSegment, pc::bda::kTicks, pc::bda::kTicksPerDay - 1);
  // The tick that passes midnight must also move the date on, from 29 February to 1 March, which
  // reads back as DH 3, DL 1.
  rm.machine().queue(pc::HardwareEvent::tick());
  r = Dos(rm, Call(0x2A00));
  EXPECT_EQ(r.dx, 0x0301);
  r = Dos(rm, Call(0x2C00));
  EXPECT_EQ(r.cx, 0x0000);
  pc::Regs bad = Call(0x2D00);
  bad.cx = 0x1800;  // 24:00
  EXPECT_EQ(Dos(rm, bad).al(), 0xFF);
}

TEST(DosFunctions, DriveFunctionsKnowTheMountedDrivesOnly) {
  RealMachine rm;
  pc::Regs r = Call(0x3600);  // default drive
  r = Dos(rm, r);
  EXPECT_EQ(r.ax, 64);
  EXPECT_EQ(r.cx, 512);
  EXPECT_GT(r.bx, 0);
  r = Call(0x3600);
  r.dx = 17;  // Q:
  EXPECT_EQ(Dos(rm, r).ax, 0xFFFF);

  // Filled beforehand so that the zero found later proves DOS wrote an empty path, its form for
  // the root folder.
  rm.machine().memory().fill(kSeg, 0, 4, 'x');
  r = Call(0x4700);
  r.dx = 3;  // C:
  r.ds = kSeg;
  r.si = 0;
  r = Dos(rm, r);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(rm.machine().memory().read8(kSeg, 0), 0);
  r = Call(0x4700);
  r.dx = 17;
  r = Dos(rm, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 0x0F);
}

TEST(DosFunctions, SwitchCharacterAndReturnCodes) {
  RealMachine rm;
  EXPECT_EQ(Dos(rm, Call(0x3700)).dl(), '/');
  pc::Regs set = Call(0x3701);
  set.dx = '-';
  Dos(rm, set);
  EXPECT_EQ(Dos(rm, Call(0x3700)).dl(), '-');
  EXPECT_EQ(Dos(rm, Call(0x3705)).al(), 0xFF);

  rm.run("HELLO.COM");
  // AH tells how the program ended and AL its code: 0x0007 is a normal end with code 7, 0x0300
  // below a program that stayed resident with code 0.
  EXPECT_EQ(Dos(rm, Call(0x4D00)).ax, 0x0007);
  rm.run("RESIDENT.COM");
  EXPECT_EQ(Dos(rm, Call(0x4D00)).ax, 0x0300);
  EXPECT_FALSE(Dos(rm, Call(0x0D00)).carry);
}

}  // namespace

namespace {

// A real program makes folders, works in one by relative names and finds the
// one it is in through 47h.
TEST(DosFunctions, FoldersAndTheCurrentFolder) {
  RealMachine rm;
  EXPECT_EQ(rm.run("FOLDERS.COM"), 5);
  EXPECT_EQ(rm.output(), "WORK\\SUB");
  EXPECT_TRUE(std::filesystem::is_regular_file(rm.folder() / "WORK" / "SUB" / "IN.TXT"));
}

}  // namespace

namespace {

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What DOSBox does differently from DOS 5: its case map routine leaves every
// character as it is, and 67h keeps a count of its own in the PSP.
TEST(DosFunctions, CaseMapCapitalizesCodePage437AndTheHandleCountIsAsAsked) {
  RealMachine rm;
  EXPECT_EQ(rm.run("DOSFN.COM", " /C"), 0);
  // The length is given because the bytes include zeros, which would otherwise cut the string
  // short. The literal is split because a hex escape takes every hex digit after it, so "\x90"
  // would swallow the "a".
  EXPECT_EQ(ReadHostFile(rm.folder() / "DOS5.BIN"), std::string("\x9A\x8E\x99\xA5\x80\x90" "aZ" "\x00" "\x1E\x00", 11));
}

}  // namespace

namespace {

// A program that runs the function given.
class Caller : public pc::Program {
 public:
  // Running the body as a DOS program gives the EXEC call inside it a parent process to return to.
  explicit Caller(std::function<void()> body) : body_(std::move(body)) {}
  std::string name() const override { return "CALLER"; }
  int main(pc::Machine&, const pc::ProcessInfo&) override {
    body_();
    return 0;
  }

 private:
  std::function<void()> body_;
};

TEST(DosFunctions, ExecTakesAnEnvironmentOnlyWhenItsStringsEndWithin32K) {
  struct Case {
    const char* what;
    std::string strings;
    bool carry;
    uint16_t ax;
  };
  // A zero byte right after a string's own terminator ends the list, so "X=1" needs two; a lone
  // zero is an empty list. The last case has no zero in its 0x8000 bytes.
  for (const Case& c : {Case{"ended", std::string("X=1\0\0", 5), false, 0},
                        Case{"empty", std::string(1, '\0'), false, 0},
                        Case{"no end", std::string(0x8000, 'A'), true, 10}}) {
    RealMachine rm;
    std::vector<uint8_t> hello = cputest::ProgramBytes("HELLO.COM");
    std::ofstream(rm.folder() / "HELLO.COM", std::ios::binary)
        .write(reinterpret_cast<const char*>(hello.data()), static_cast<std::streamsize>(hello.size()));
    pc::Memory& m = rm.machine().memory();
    constexpr uint16_t kEnvironmentSeg = 0x6000;
    // Filled past 32K with non-zero bytes, so no stray zeros beyond the strings can end the list
    // for a case.
    m.fill(kEnvironmentSeg, 0, 0x8100, 'A');
    m.write(kEnvironmentSeg, 0, {reinterpret_cast<const uint8_t*>(c.strings.data()), c.strings.size()});
    std::string name = "C:\\HELLO.COM";
    m.write(kSeg, 0, {reinterpret_cast<const uint8_t*>(name.c_str()), name.size() + 1});
    // The EXEC parameter block starts with the environment's segment, then a far pointer to the
    // command tail, here a zero length byte and a CR.
    m.write16(kSeg, 0x100, kEnvironmentSeg);
    m.writeFar(kSeg, 0x102, pc::FarPtr{0x200, kSeg});
    m.write8(kSeg, 0x200, 0);
    m.write8(kSeg, 0x201, '\r');
    pc::Regs r = Call(0x4B00);
    r.ds = r.es = kSeg;
    r.dx = 0;
    r.bx = 0x100;
    // The lambda changes r by reference, so the registers EXEC returned can be checked once the
    // caller has ended.
    rm.machine().dos().run(std::make_shared<Caller>([&] { r = Dos(rm, r); }), "C:\\CALLER.EXE", "");
    EXPECT_EQ(r.carry, c.carry) << c.what;
    // AX is compared only on failure, where it holds the DOS error code; 10 means an invalid
    // environment.
    if (c.carry) {
      EXPECT_EQ(r.ax, c.ax) << c.what;
    }
  }
}

}  // namespace
