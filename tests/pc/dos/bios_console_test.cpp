// The console on the machine's own BIOS, fed by a key script as in a
// headless run.
#include <gtest/gtest.h>

#include "dos_fixture.hpp"
#include "pc/bios/bios.hpp"
#include "pc/bios/keyboard_buffer.hpp"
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

// Line input (function 0Ah) into a buffer at seg:0000 of 80 characters.
std::string ReadLine(Machine& m, uint16_t seg) {
  m.memory().write8(seg, 0, 80);
  Regs r;
  r.setAh(0x0A);
  r.ds = seg;
  m.interrupt(0x21, r);
  std::string line;
  uint8_t count = m.memory().read8(seg, 1);
  for (uint16_t i = 0; i < count; ++i) line.push_back(static_cast<char>(m.memory().read8(seg, 2 + i)));
  return line;
}

TEST(ConsoleOnTheBios, LineInputTakesTheScriptedLineAndEchoesIt) {
  ScriptedMachine s("\"dir /w\" Enter");
  std::string line;
  s.machine->dos().run(program("PROMPT", [&](Machine& m, const ProcessInfo& p) {
                         line = ReadLine(m, p.dataSeg);
                         return 0;
                       }),
                       "C:\\PROMPT.EXE", "");
  EXPECT_EQ(line, "dir /w");
  EXPECT_EQ(screenRow(*s.machine, 0), "dir /w");
  EXPECT_GT(s.machine->interruptsRaised(0x28), 0u);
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

// Whether DOS takes a line of line input as typed whole at the keyboard: not
// when a key of it was put in the BIOS buffer by DOS code, nor when such code
// wrote over the line while DOS waited (INT 28h).
struct TypedLineCase {
  const char* name;
  const char* script;
  void (*whileWaiting)(Machine& m, uint16_t lineSeg, int call);  // at each INT 28h, counted from 1
  const char* line;
  bool typed;
};

class TypedLineInput : public testing::TestWithParam<TypedLineCase> {};

TEST_P(TypedLineInput, IsTheLineOfTypedKeysAsWritten) {
  const TypedLineCase& c = GetParam();
  ScriptedMachine s(c.script);
  uint64_t before = s.machine->dos().lastTypedLine().count;
  std::string line;
  s.machine->dos().run(program("PROMPT", [&](Machine& m, const ProcessInfo& p) {
                         int calls = 0;
                         m.place({0x0100, 0xE100}, "waiting", [&](Regs&) {
                           if (c.whileWaiting) c.whileWaiting(m, p.dataSeg, ++calls);
                         });
                         m.setVector(0x28, {0x0100, 0xE100});
                         line = ReadLine(m, p.dataSeg);
                         return 0;
                       }),
                       "C:\\PROMPT.EXE", "");
  EXPECT_EQ(line, c.line);
  const pc::TypedLine& typed = s.machine->dos().lastTypedLine();
  EXPECT_EQ(typed.count != before && typed.text == line, c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedLineInput,
    testing::Values(
        TypedLineCase{"Typed", "\"dir\" Enter", nullptr, "dir", true},
        TypedLineCase{"TypedAndEdited", "\"dix\" Bksp \"r\" Enter", nullptr, "dir", true},
        TypedLineCase{"AKeyInTheBuffer", "\"dir\" Enter",
                      [](Machine& m, uint16_t, int call) {
                        // x, behind the d typed ahead of the line's first look
                        if (call == 1) pc::KeyboardBuffer(m.memory()).push(0x2D78);
                      },
                      "dxir", false},
        TypedLineCase{"WrittenOver", "\"dir\" Enter",
                      [](Machine& m, uint16_t lineSeg, int) { m.memory().write8(lineSeg, 2, 'x'); }, "xir", false}),
    [](const testing::TestParamInfo<TypedLineCase>& info) { return std::string(info.param.name); });

}  // namespace
