#pragma once
// A booted PC with a help file on drive C: and a host program that draws its
// own screen, sets its cursor and calls the viewer routine, with a key script
// feeding the viewing. What the program and the display showed is read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/script/script_source.hpp"
#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/host_screen.hpp"

namespace viewer_test {

enum class Build { Ltxo, Ltxom };

// One call of the routine.
struct Call {
  std::string filNam = "C:\\HELP.HLP";
  int16_t scrn = 1;
  int16_t posFlag = 0;
  int16_t bc = -1;
  int16_t tc = -1;
  int16_t lc = -1;
};

// What the host program does around its calls.
struct HostSetup {
  Build build = Build::Ltxo;
  int cursorRow = 1;  // 1-based
  int cursorColumn = 1;
  uint16_t cursorShape = 0x0607;
  bool initMouse = true;  // LTXOM: the host finds and shows the mouse first
  std::vector<Call> calls{Call{}};
};

// After each call, as the host program saw it.
struct AfterCall {
  int16_t erFlag = 99;
  int openFiles = -1;
  pc::TextScreen screen;  // with the mouse cursor taken away
  bool mouseVisible = false;
};

struct Outcome {
  std::vector<AfterCall> calls;
  bool scriptUsedUp = false;  // the run ended inside a viewing
  pc::TextScreen screen;      // the display when the run ended
};

// The host program's own screen, and the cells of a screen.
using txtest::AttrAt;
using txtest::Cell;
using txtest::CharAt;
using txtest::HostCell;
using txtest::ShowsHostScreen;
using txtest::TextAt;

class ViewerMachine {
 public:
  explicit ViewerMachine(pc::MachineConfig config = {});

  pc::Machine& machine() { return *machine_; }
  void writeHelp(const txtest::HelpBook& book, const std::string& name = "HELP.HLP");
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Runs the host program; the script (may be empty) feeds the viewings.
  Outcome run(const HostSetup& setup, const std::string& script = "");

 private:
  std::unique_ptr<pc::Machine> machine_;
  txtest::HostFolder folder_;
  std::unique_ptr<pc::ScriptSource> source_;
};

// The display inside a viewing: the host's call runs until the keys are used up.
pc::TextScreen ViewingScreen(const txtest::HelpBook& book, const std::string& keys, const HostSetup& setup = {});

}  // namespace viewer_test
