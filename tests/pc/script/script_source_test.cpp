// The script as the machine receives it: a step every 2nd idle poll, the idle
// ticks of tick:N, and the end of the run once the script is used up.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/mouse/mouse.hpp"
#include "pc/script/script_source.hpp"

namespace {

using pc::Regs;

// A bare machine whose timer, keyboard and mouse handlers write down what
// reaches them, in order.
class ScriptSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.place({0x0000, 0x1000}, "timer", [this](Regs&) {
      log.push_back("T");
      machine.out(0x20, 0x20);
    });
    machine.place({0x0010, 0x1000}, "keyboard", [this](Regs&) {
      char text[8];
      std::snprintf(text, sizeof text, "%02X", machine.in(0x60));
      log.push_back(text);
      machine.out(0x20, 0x20);
    });
    machine.setVector(0x08, {0x0000, 0x1000});
    machine.setVector(0x09, {0x0010, 0x1000});
    machine.mouseEvent = [this](const pc::HardwareEvent& e) {
      if (e.kind == pc::HardwareEvent::Kind::MousePosition)
        log.push_back("@" + std::to_string(e.x) + "," + std::to_string(e.y));
      else
        log.push_back("B" + std::to_string(e.buttons));
    };
  }

  void use(const std::string& script) {
    pc::KeyScript steps;
    ASSERT_EQ(pc::parseKeyScript(script, steps), "");
    source = std::make_unique<pc::ScriptSource>(std::move(steps));
    machine.setInputSource(source.get());
  }

  // One idle poll, then what it brought, delivered.
  std::string poll() {
    log.clear();
    machine.idlePoll();
    machine.deliverPending();
    std::string out;
    for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
    return out;
  }

  pc::Machine machine;
  std::unique_ptr<pc::ScriptSource> source;
  std::vector<std::string> log;
};

TEST_F(ScriptSourceTest, EverySecondIdlePollIsAStep) {
  use("a tick:2 click:1,2");
  const std::vector<std::string> expected = {
      "", "T 1E 9E",          // a
      "", "T", "", "T",      // tick:2
      "", "T @8,0 B1", "", "T B0",  // click:1,2
  };
  for (const std::string& e : expected) EXPECT_EQ(poll(), e);
  EXPECT_TRUE(source->usedUp());
}

TEST_F(ScriptSourceTest, AUsedUpScriptGivesTicksAndThenEndsTheRunNamingTheProgram) {
  machine.currentProgramName = [] { return std::string("TXEXEM"); };
  use("Esc");
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(poll(), "T 01 81");
  for (int step = 0; step < pc::ScriptSource::kStepsAfterEnd; ++step) {
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(poll(), "T");
  }
  EXPECT_EQ(poll(), "");
  try {
    poll();
    FAIL() << "the run did not end";
  } catch (const pc::ScriptExhausted& e) {
    EXPECT_EQ(e.waitingProgram, "TXEXEM");
    EXPECT_NE(std::string(e.what()).find("TXEXEM"), std::string::npos);
  }
}

TEST_F(ScriptSourceTest, WithoutAProgramNameTheMessageSaysAProgram) {
  use("");
  for (int step = 0; step < pc::ScriptSource::kStepsAfterEnd; ++step) {
    poll();
    poll();
  }
  poll();
  try {
    poll();
    FAIL() << "the run did not end";
  } catch (const pc::ScriptExhausted& e) {
    EXPECT_EQ(e.waitingProgram, "a program");
  }
}

// Work between polls (the host counts DOS's file calls) keeps the run going
// after the script: it ends kStepsAfterEnd steps after the last of it, and
// as before where the gauge never moves.
TEST_F(ScriptSourceTest, AProgramWorkingBetweenPollsIsNotTakenForWaiting) {
  struct Case {
    const char* what;
    int stepsWorking;  // steps after the end on which the work count grows
  };
  for (const Case& c : {Case{"never works", 0}, Case{"works a while", 100}, Case{"works one step", 1}}) {
    uint64_t work = 0;
    int stepsAfterEnd = 0;
    use("");
    source->countWorkBy([&work] { return work; });
    try {
      for (;;) {
        poll();
        if (poll() == "T") ++stepsAfterEnd;
        if (stepsAfterEnd <= c.stepsWorking) ++work;
        ASSERT_LT(stepsAfterEnd, 10000) << c.what << ": the run never ended";
      }
    } catch (const pc::ScriptExhausted&) {
    }
    EXPECT_EQ(stepsAfterEnd, c.stepsWorking + pc::ScriptSource::kStepsAfterEnd) << c.what;
  }
}

// A program that only polls the mouse still gets every step of its script.
TEST(ScriptSourceWithMouse, AProgramPollingTheMouseSeesTheScriptedClick) {
  auto machine = pc::boot();
  machine->place({0x0000, 0x1000}, "timer", [&](Regs&) { machine->out(0x20, 0x20); });
  machine->setVector(0x08, {0x0000, 0x1000});
  pc::KeyScript steps;
  ASSERT_EQ(pc::parseKeyScript("tick:3 click:3,5", steps), "");
  pc::ScriptSource source(std::move(steps));
  machine->setInputSource(&source);
  Regs press;
  int polls = 0;
  while (press.bx == 0 && polls < 20) {
    press = Regs{};
    press.ax = 0x05;
    machine->interrupt(0x33, press);
    Regs state;
    state.ax = 0x03;
    machine->interrupt(0x33, state);
    ++polls;
  }
  EXPECT_EQ(press.bx, 1);
  EXPECT_EQ(press.cx, 32);
  EXPECT_EQ(press.dx, 16);
  EXPECT_EQ(polls, 9);  // one idle poll a pass: the 4th step comes at the 8th, read at the 9th
}

}  // namespace
