// Hostile real DOS programs: whatever they do to the processor's nesting or
// to low memory, the program gets a DOS error or the machine stops with a
// message saying what happened; the host never crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pc/cpu/real_program.hpp"
#include "tests/pc/cpu/real_machine.hpp"

namespace {

struct Attack {
  const char* program;
  const char* tail;
  const char* stopsWith;  // the machine fault's message begins so; empty: the program ends
  const char* lastOutput;  // what its output ends with, when it ends
  int exitCode;
};

void PrintTo(const Attack& a, std::ostream* os) { *os << a.program << a.tail; }

// Copies the assembled attack onto drive C: (a program that EXECs itself
// finds itself there) and runs it; returns the fault's message, or empty.
std::string RunAttack(cputest::RealMachine& rm, const Attack& a, int& exitCode) {
  std::filesystem::path built = std::filesystem::path(TX_ATTACKS_DIR) / a.program;
  std::filesystem::copy_file(built, rm.folder() / a.program);
  std::ifstream in(built, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string dosPath = std::string("C:\\") + a.program;
  try {
    exitCode = rm.machine().dos().run(pc::MakeRealProgram(rm.machine(), dosPath, bytes), dosPath, a.tail);
  } catch (const pc::MachineFault& fault) {
    return fault.what();
  }
  return {};
}

class HostileProgram : public testing::TestWithParam<Attack> {};

TEST_P(HostileProgram, GetsADosErrorOrStopsTheMachineWithAMessage) {
  const Attack& a = GetParam();
  cputest::RealMachine rm;
  int exitCode = -1;
  std::string fault = RunAttack(rm, a, exitCode);
  if (*a.stopsWith) {
    EXPECT_EQ(fault.substr(0, std::string(a.stopsWith).size()), a.stopsWith);
    return;
  }
  EXPECT_EQ(fault, "");
  EXPECT_EQ(exitCode, a.exitCode);
  std::string output = rm.output();
  std::string last = a.lastOutput;
  EXPECT_EQ(output.substr(output.size() - std::min(output.size(), last.size())), last);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, HostileProgram,
    testing::Values(
        // EXEC of itself, keeping a small block: the processor's nesting is
        // the limit, and DOS says so as it says memory is short.
        Attack{"SELFEXEC.COM", "", "", "\r\nEXEC error 8", 8},
        // Keeping 64 KiB at each level, memory runs out first.
        Attack{"SELFEXEC.COM", " 64K", "", ".\r\nEXEC error 8", 8},
        // An INT 10h hook writing through DOS, which writes through INT 10h.
        Attack{"HOOK10.COM", "", "x86 processor: stack overflow", "", 0},
        // An idle (INT 28h) hook that reads a key through DOS, which idles.
        Attack{"IDLEKEY.COM", "", "x86 processor: stack overflow", "", 0},
        // Low memory zeroed, vectors included, then a key read through INT 16h.
        Attack{"ZEROLOW.COM", "", "the vector of INT 16h is 0000:0000", "", 0},
        Attack{"JUMPNULL.COM", "", "x86 processor: a jump to 0000:0000", "", 0}));

}  // namespace
