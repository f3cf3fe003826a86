/*
 * Runs the viewer routine inside an emulated PC the way a DOS program would call it, and collects
 * what that program and the display show. ViewerMachine boots the PC and mounts the folder as
 * drive C, so help files have to be written before run. run feeds a key script to a host program,
 * which makes the calls of the setup in turn and stores a result after each. A script that ends
 * early breaks off the program by an exception; the results gathered so far and the last display
 * are still returned.
 */
#include "tests/viewer/viewer_machine.hpp"

#include "pc/dos/dos.hpp"
#include "pc/dos/program.hpp"
#include "pc/mouse/mouse.hpp"
#include "pc/script/keyscript.hpp"
#include "screen/kit.hpp"
#include "viewer/tx_view_ovr.hpp"

namespace viewer_test {

namespace {

class HostProgram : public pc::Program {
 public:
  HostProgram(const HostSetup& setup, Outcome& outcome) : setup_(setup), outcome_(outcome) {}
  std::string name() const override { return "HOSTPROG"; }

  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    screen::Kit kit(machine, process.dataSeg);
    txtest::DrawHostScreen(machine);
    kit.SetCursor(screen::cursorState(setup_.cursorRow - 1, setup_.cursorColumn - 1, setup_.cursorShape));
    bool mouse = setup_.build == Build::Ltxom && setup_.initMouse;
    if (mouse) {
      kit.MouseInit();
      kit.MouseShow();
    }
    viewer::RoutineHost host{machine, kit, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}}};
    for (const Call& c : setup_.calls) {
      AfterCall after;
      // Both builds share one signature, so the rest of the loop need not know which one runs.
      auto routine = setup_.build == Build::Ltxo ? viewer::TxViewOvr : viewer::TxViewOvrM;
      routine(host, c.filNam, c.scrn, after.erFlag, c.posFlag, c.bc, c.tc, c.lc);
      after.openFiles = machine.dos().openFiles();
      // Read before the MouseHide below, which would otherwise decide the answer.
      after.mouseVisible = machine.mouse() && machine.mouse()->cursorVisible();
      kit.MouseHide();
      after.screen = pc::displayedScreen(machine);
      kit.MouseShow();
      outcome_.calls.push_back(after);
    }
    return 0;
  }

 private:
  // Both belong to the caller of run. Writing straight into its outcome keeps the finished calls
  // when an exception ends main.
  const HostSetup& setup_;
  Outcome& outcome_;
};

}  // namespace

ViewerMachine::ViewerMachine(pc::MachineConfig config) : machine_(pc::boot(config)) {
  folder_.mountOn(*machine_, 'C');
  machine_->dos().setDefaultDrive('C');
}

void ViewerMachine::writeHelp(const txtest::HelpBook& book, const std::string& name) {
  folder_.write(name, txtest::HelpFileBytes(book));
}

void ViewerMachine::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) { folder_.write(name, bytes); }

Outcome ViewerMachine::run(const HostSetup& setup, const std::string& script) {
  pc::KeyScript steps;
  std::string error = pc::parseKeyScript(script, steps);
  EXPECT_EQ(error, "");
  // The machine gets a bare pointer, so the source is kept in a member instead of a local
  // variable.
  source_ = std::make_unique<pc::ScriptSource>(std::move(steps));
  machine_->setInputSource(source_.get());
  Outcome outcome;
  try {
    machine_->dos().run(std::make_shared<HostProgram>(setup, outcome), "C:\\HOSTPROG.EXE", "");
  } catch (const pc::ScriptExhausted&) {
    outcome.scriptUsedUp = true;
  }
  outcome.screen = pc::displayedScreen(*machine_);
  return outcome;
}

pc::TextScreen ViewingScreen(const txtest::HelpBook& book, const std::string& keys, const HostSetup& setup) {
  ViewerMachine pc;
  pc.writeHelp(book);
  Outcome o = pc.run(setup, keys);
  // A viewing left early would show the host's screen again, and checks on windows would then fail
  // for a misleading reason.
  EXPECT_TRUE(o.scriptUsedUp) << "the viewing ended before the keys were used up";
  return o.screen;
}

}  // namespace viewer_test
