// The console on the machine's own BIOS, fed by a key script as in a
// headless run.
#include <gtest/gtest.h>

#include "dos_fixture.hpp"
#include "pc/bios/bios.hpp"
#include "pc/script/script_source.hpp"

namespace {

using dostest::program;
using pc::Machine;
using pc::ProcessInfo;
using pc::Regs;

std::string screenRow(const Machine& m, int row) {
  pc::TextScreen s = pc::displayedScreen(m);
  std::string text;
  for (int c = 0; c < s.columns; ++c) text.push_back(static_cast<char>(s.cell(row, c) & 0xFF));
  // In a blank row nothing is found and npos + 1 wraps to 0, which gives an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A machine whose keys come from a script. The machine gets only a plain pointer to the source, so
// both are kept together here for the length of the test.
struct ScriptedMachine {
  explicit ScriptedMachine(const std::string& script) : machine(pc::boot()) {
    pc::KeyScript steps;
    // EXPECT and not ASSERT, because a constructor cannot use the return that ASSERT makes.
    EXPECT_EQ(pc::parseKeyScript(script, steps), "");
    source = std::make_unique<pc::ScriptSource>(steps);
    machine->setInputSource(source.get());
  }
  std::unique_ptr<Machine> machine;
  std::unique_ptr<pc::ScriptSource> source;
};

TEST(ConsoleOnTheBios, LineInputTakesTheScriptedLineAndEchoesIt) {
  ScriptedMachine s("\"dir /w\" Enter");
  std::string line;
  s.machine->dos().run(program("PROMPT", [&](Machine& m, const ProcessInfo& p) {
                         m.memory().write8(p.dataSeg, 0, 80);
                         Regs r;
                         r.setAh(0x0A);
                         r.ds = p.dataSeg;
                         m.interrupt(0x21, r);
                         // The count leaves out the Enter that ends the line, so the loop reads
                         // just the six characters from offset 2.
                         uint8_t count = m.memory().read8(p.dataSeg, 1);
                         for (uint16_t i = 0; i < count; ++i)
                           line.push_back(static_cast<char>(m.memory().read8(p.dataSeg, 2 + i)));
                         return 0;
                       }),
                       "C:\\PROMPT.EXE", "");
  EXPECT_EQ(line, "dir /w");
  EXPECT_EQ(screenRow(*s.machine, 0), "dir /w");
  EXPECT_GT(s.machine->interruptsRaised(0x28), 0u);
  // Enter is echoed as a carriage return alone, with no line feed.
  EXPECT_EQ(s.machine->dos().takeStandardOutput(), "dir /w\r");
}

// The first call of function 07h takes the script's only key; the second finds none left. The
// exception must pass out through the interrupt and the endless program to the caller of run, or
// the test would hang.
TEST(ConsoleOnTheBios, UsedUpScriptEndsTheWaitNamingTheProgram) {
  ScriptedMachine s("a");
  try {
    s.machine->dos().run(program("TXVIEW", [](Machine& m, const ProcessInfo&) {
                           for (;;) {
                             Regs r;
                             r.setAh(0x07);
                             m.interrupt(0x21, r);
                           }
                           return 0;
                         }),
                         "C:\\TXVIEW.EXE", "");
    FAIL() << "the run did not end";
  } catch (const pc::ScriptExhausted& e) {
    EXPECT_EQ(e.waitingProgram, "TXVIEW");
  }
}

}  // namespace
