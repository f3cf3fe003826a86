// Console functions: waiting for keys through INT 16h with INT 28h issued
// meanwhile, InDOS while waiting, line input, output to the screen and to
// the standard output copy.
#include <gtest/gtest.h>

#include <chrono>

#include "dos_fixture.hpp"

namespace {

using dostest::DosMachine;
using dostest::program;
using pc::Machine;
using pc::ProcessInfo;
using pc::Regs;

constexpr uint16_t kBuffer = 0x3000;  // a line input buffer in free low memory, for calls made outside a program

// Byte 0 of the buffer holds the room for characters including the CR, so a max of 10 accepts nine
// characters.
Regs lineInput(DosMachine& d, uint8_t max) {
  d.m().memory().write8(kBuffer, 0, max);
  Regs in;
  in.ds = kBuffer;
  in.dx = 0;
  return d.call(0x0A, in);
}

// The count at byte 1 leaves out the CR stored behind the text. The loop therefore runs through i
// == count: for "ac" the count is 2 and three bytes are read.
std::string lineTyped(DosMachine& d) {
  std::string s;
  uint8_t count = d.m().memory().read8(kBuffer, 1);
  for (uint16_t i = 0; i <= count; ++i) s.push_back(static_cast<char>(d.m().memory().read8(kBuffer, 2 + i)));
  return s;
}

// No key is queued until the third INT 28h, so the call can only return if DOS keeps raising it
// while it waits. Function 0Ah also needs the CR, as a lone x would leave it waiting.
TEST(Console, WaitingForAKeyIssuesInt28hWithInDosSet) {
  for (uint8_t function : {0x01, 0x07, 0x08, 0x0A}) {
    DosMachine d;
    int idleCalls = 0;
    std::vector<uint8_t> inDosSeen;
    d.hook(0x28, [&](Regs&) {
      inDosSeen.push_back(d.inDos());
      if (++idleCalls == 3) d.type(function == 0x0A ? "x\r" : "x");
    });
    // Only 0Ah reads this buffer; the other functions ignore DS:DX.
    d.m().memory().write8(kBuffer, 0, 10);
    Regs in;
    in.ds = kBuffer;
    Regs r = d.call(function, in);
    EXPECT_GE(idleCalls, 3) << int(function);
    for (uint8_t v : inDosSeen) EXPECT_EQ(v, 1) << int(function);
    EXPECT_EQ(d.inDos(), 0) << int(function);
    if (function == 0x0A)
      EXPECT_EQ(lineTyped(d), "x\r");
    else
      EXPECT_EQ(r.al(), 'x') << int(function);
    // Only 01h and 0Ah echo.
    EXPECT_EQ(d.row(0), function == 0x01 || function == 0x0A ? "x" : "") << int(function);
  }
}

// The hook runs before the keyboard handler, so it samples InDOS at the moment DOS asks for a key.
// The keys are queued beforehand, which means no idle wait is needed to get here.
TEST(Console, InDosIsSetWhileLineInputAsksTheKeyboard) {
  DosMachine d;
  std::vector<uint8_t> seen;
  d.hook(0x16, [&](Regs&) { seen.push_back(d.inDos()); });
  d.type("ok\r");
  lineInput(d, 10);
  ASSERT_FALSE(seen.empty());
  for (uint8_t v : seen) EXPECT_EQ(v, 1);
  EXPECT_EQ(d.inDos(), 0);
}

// Backspace removes b from the buffer and wipes it from the screen with back, blank, back. The
// standard output copy keeps that whole sequence, while the buffer and the row hold only "ac".
TEST(Console, LineInputEditsAndEndsWithEnter) {
  DosMachine d;
  d.type("ab\bc\r");
  lineInput(d, 10);
  EXPECT_EQ(d.m().memory().read8(kBuffer, 1), 2);
  EXPECT_EQ(lineTyped(d), "ac\r");
  EXPECT_EQ(d.row(0), "ac");
  EXPECT_EQ(d.dos().takeStandardOutput(), "ab\b \bc\r");
}

// With a and b stored, the last place is kept for the CR, so c and d are each refused with one
// bell.
TEST(Console, LineInputStopsAtItsMaximumWithABell) {
  DosMachine d;
  d.type("abcd\r");
  lineInput(d, 3);  // room for two characters and the CR
  EXPECT_EQ(lineTyped(d), "ab\r");
  EXPECT_EQ(d.bells, 2);
  EXPECT_EQ(d.row(0), "ab");
}

// Escape leaves the x in view, marks it with a backslash and goes on in the next row with an empty
// line. The 01h character takes two columns on the screen but one byte in the buffer, so one
// backspace has to wipe both columns to leave just q.
TEST(Console, LineInputShowsControlCharactersAndEscapeStartsAgain) {
  DosMachine d;
  d.type("x\x1bq\x01\b\r");
  lineInput(d, 10);
  EXPECT_EQ(lineTyped(d), "q\r");
  EXPECT_EQ(d.row(0), "x\\");
  EXPECT_EQ(d.row(1), "q");
}

// F1 arrives with a low byte of 0, which line input must not store as a character.
TEST(Console, LineInputIgnoresKeysWithoutACharacter) {
  DosMachine d;
  d.key(0x3B00);  // F1
  d.type("a\r");
  lineInput(d, 10);
  EXPECT_EQ(lineTyped(d), "a\r");
}

// The dollar sign ends the string and is not written itself. Taking the standard output also
// empties it, hence the second, empty result.
TEST(Console, StringOutputGoesToTheScreenAndTheStandardOutputCopy) {
  DosMachine d;
  const std::string text = "Hello\r\nworld$ignored";
  d.m().memory().write(0x3000, 0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  Regs in;
  in.ds = 0x3000;
  in.dx = 0;
  d.call(0x09, in);
  EXPECT_EQ(d.row(0), "Hello");
  EXPECT_EQ(d.row(1), "world");
  EXPECT_EQ(d.dos().takeStandardOutput(), "Hello\r\nworld");
  EXPECT_EQ(d.dos().takeStandardOutput(), "");
}

// The line feed would have moved the cursor to row 1 had it reached the screen. The x landing in
// row 0, column 0 shows that neither text nor cursor movement got through.
TEST(Console, OutputForTheHostAloneLeavesTheScreenAsItWas) {
  DosMachine d;
  d.dos().setStandardOutputOnScreen(false);
  for (char c : std::string("ab\tc\r\n")) {
    Regs in;
    in.setDl(static_cast<uint8_t>(c));
    d.call(0x02, in);
  }
  EXPECT_EQ(d.row(0), "");
  EXPECT_EQ(d.dos().takeStandardOutput(), "ab\tc\r\n");
  d.dos().setStandardOutputOnScreen(true);
  Regs in;
  in.setDl('x');
  d.call(0x02, in);
  EXPECT_EQ(d.row(0), "x") << "the cursor did not move meanwhile";
}

// After "ab" the cursor is in column 2, so the tab gives six blanks and c lands in column 8. The
// standard output copy keeps the tab as one character.
TEST(Console, TabsMoveToTheNextMultipleOfEight) {
  DosMachine d;
  for (char c : std::string("ab\tc")) {
    Regs in;
    in.setDl(static_cast<uint8_t>(c));
    d.call(0x02, in);
  }
  EXPECT_EQ(d.row(0), "ab      c");
  EXPECT_EQ(d.dos().takeStandardOutput(), "ab\tc");
}

// DL = FFh asks for a key and reports through the zero flag whether one came; another value in DL
// is a character to write.
TEST(Console, DirectConsoleInputDoesNotWait) {
  DosMachine d;
  Regs in;
  in.setDl(0xFF);
  Regs r = d.call(0x06, in);
  EXPECT_TRUE(r.zero);
  EXPECT_EQ(r.al(), 0);
  d.type("k");
  r = d.call(0x06, in);
  EXPECT_FALSE(r.zero);
  EXPECT_EQ(r.al(), 'k');
  in.setDl('Z');
  d.call(0x06, in);
  EXPECT_EQ(d.row(0), "Z");
}

// One key press serves two reads, so DOS has to hold the scan code between calls. The status call
// in the middle must report it although the key queue is already empty.
TEST(Console, KeyWithoutACharacterReadsAsZeroThenItsScanCode) {
  DosMachine d;
  d.key(0x4800);  // Up
  EXPECT_EQ(d.call(0x07).al(), 0);
  EXPECT_EQ(d.call(0x0B).al(), 0xFF);  // the scan code still waits
  EXPECT_EQ(d.call(0x07).al(), 0x48);
}

TEST(Console, InputStatusAsksOnce) {
  DosMachine d;
  EXPECT_EQ(d.call(0x0B).al(), 0x00);
  d.type("a");
  EXPECT_EQ(d.call(0x0B).al(), 0xFF);
  EXPECT_EQ(d.keys.size(), 1u);  // not taken
}

// The hook queues n only once the queue is empty, that is after the flush; without the flush the
// read would return the o of "old". AL = 00h names no input function, so the second call flushes
// and returns without waiting.
TEST(Console, FlushThrowsAwayWaitingKeysThenReads) {
  DosMachine d;
  d.type("old");
  d.hook(0x28, [&](Regs&) {
    if (d.keys.empty()) d.type("n");
  });
  Regs in;
  in.setAl(0x08);
  EXPECT_EQ(d.call(0x0C, in).al(), 'n');
  d.type("more");
  in.setAl(0x00);
  d.call(0x0C, in);
  EXPECT_TRUE(d.keys.empty());
}

// No key is ever queued, so the wait must end in an exception that carries the program's name. The
// time limit catches a wait that merely ends late, and InDOS must be back at 0 even though the
// call was left by the exception.
TEST(Console, ProgramWaitingAtLineInputWithoutInputEndsTheRunNamingIt) {
  DosMachine d;
  auto start = std::chrono::steady_clock::now();
  try {
    d.dos().run(program("TXDOS", [](Machine& m, const ProcessInfo& p) {
                  m.memory().write8(p.dataSeg, 0, 80);
                  Regs r;
                  r.setAh(0x0A);
                  r.ds = p.dataSeg;
                  m.interrupt(0x21, r);
                  return 0;
                }),
                "C:\\TXDOS.EXE", "");
    FAIL() << "the run did not end";
  } catch (const pc::ScriptExhausted& e) {
    EXPECT_EQ(e.waitingProgram, "TXDOS");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(d.inDos(), 0);
}

}  // namespace
