#pragma once
// A booted PC with a small resident test program on the engine, foreground
// programs written as lambdas, and the keys and slow devices the tests use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"
#include "tests/support/foreground_program.hpp"

namespace resident_test {

namespace layout = resident::engine_layout;

// Scan codes (set 1) of the keys the tests press.
constexpr uint8_t kCtrl = 0x1D, kLeftShift = 0x2A, kRightShift = 0x36, kAlt = 0x38, kCapsLock = 0x3A;
constexpr uint8_t kF1 = 0x3B, kBreak = 0x80;
constexpr uint16_t kHotKey = 0x063B;  // Ctrl + left Shift + F1
inline const resident::ResidentId kId = "Resident test program, build 1";

// Ctrl and left Shift down, F1 pressed and released, Shift and Ctrl up.
void QueueHotKey(pc::Machine& m);

// What the pop-up routine saw when it was entered.
struct Activation {
  pc::CpuStack stack;
  uint16_t currentPsp = 0;
  uint8_t inDos = 0;
  uint16_t stackSwitched = 0;
  uint16_t callerPsp = 0;
  uint64_t ticks = 0;
};

// The resident program. Its tail says what this run does:
//   (empty) find a copy; if there is none, arm and stay resident
//   /U      find a copy and remove it
//   /A      arm without looking for a copy first, then end
//   /2      arm twice, then stay resident
//   /K      arm, let a hot key and a tick arrive, then stay resident
class TestTsr : public pc::Program {
 public:
  std::string name() const override { return "TESTTSR"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override;

  // Run by a removing copy just before it calls RemoveResidentCopy.
  std::function<void()> beforeRemoval;
  // The test's part of each pop-up; PopDown follows it.
  std::function<void(resident::ResidentEngine&)> popUpBody;

  pc::ProcessInfo process;
  uint16_t foundCopy = 0xFFFF;
  int16_t removal = 1;
  std::vector<uint16_t> armErrors;
  std::vector<Activation> activations;
  bool continuedAfterPopDown = false;

 private:
  void PopUp(pc::Machine& machine, resident::ResidentEngine& engine);
};

using txtest::Foreground;

class ResidentTest : public ::testing::Test {
 protected:
  ResidentTest();

  // Runs a copy of the resident program with the tail; returns that copy.
  std::shared_ptr<TestTsr> RunTsr(const std::string& tail = "", std::function<void(TestTsr&)> prepare = {});
  std::shared_ptr<TestTsr> Install();
  int16_t Remove();
  int RunForeground(Foreground::Body body);
  void UseScript(const std::string& text);

  // The engine's data of a copy, as bytes in memory.
  uint8_t EngineByte(const TestTsr& copy, uint16_t field) const;
  uint16_t InstanceWord(const TestTsr& copy, uint16_t field) const;
  pc::FarPtr HandlerOf(const TestTsr& copy, uint8_t vector) const;
  std::vector<pc::FarPtr> VectorTable() const;

  // A handler of a later program on a vector, passing everything on.
  void HookOnTop(uint8_t vector, uint16_t offset);
  // Slow devices, hooked below the engine: while DOS reads a file (function
  // 3Fh) it stays busy (InDOS set, interrupts enabled) for dosBusyTicks timer
  // ticks, and the BIOS disk service it calls first takes biosBusyTicks.
  void InstallSlowDisk();
  int dosBusyTicks = 0;
  int biosBusyTicks = 0;
  uint8_t biosBusySeenByDisk = 0;
  std::shared_ptr<TestTsr> resident;

  // Lets the queued events arrive (a service call with interrupts enabled).
  void Deliver();
  void QueueTicks(int n);
  void QueueKeys(std::initializer_list<uint8_t> codes);

  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<pc::ScriptSource> script;
};

}  // namespace resident_test
