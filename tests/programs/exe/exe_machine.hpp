#pragma once
// A booted PC with host folders as drives, a DOS screen drawn before the
// stand-alone viewer starts, and a run of TXEXE or TXEXEM fed by a key
// script. What the program wrote and what the display showed are read back.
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

namespace exe_test {

enum class Build { TxExe, TxExeM };

struct ViewerRun {
  Build build = Build::TxExe;
  std::string tail{};            // as DOS passes it, led by a blank
  std::string script = "Esc";    // a script without Esc ends the run mid-view
  std::string nameField = "12345678.EXE";
  std::string dosPath = "C:\\TXEXE.EXE";
};

struct Outcome {
  int exitCode = -1;
  bool scriptUsedUp = false;   // the run ended inside the viewing
  pc::TextScreen screen{};     // the display when the run ended
  std::string standardOutput{};  // DOS standard output, CR LF as written
  uint64_t mouseCalls = 0;     // INT 33h calls during the run
};

// The DOS screen before the program runs: in every cell the character
// 40h + row and the attribute 10h + column (1-based).

// The three start lines of a build, each with CR LF.
std::string StartLines(Build build);

class ExeMachine {
 public:
  explicit ExeMachine(pc::MachineConfig config = {});

  pc::Machine& machine() { return *machine_; }
  const txtest::HostFolder& folder() const { return folder_; }
  // A program file on drive C: with the book bound into it.
  void writeBound(const std::string& name, const txtest::HelpBook& book);
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Loads the 8 x 8 font: 50 rows on VGA.
  void useFiftyRows();
  // Fills every row of the active page with the pattern and puts the cursor
  // at (row, column) in the shape given.
  void drawDosScreen(int row, int column, uint16_t shape = 0x0607);
  Outcome run(const ViewerRun& run);

 private:
  std::unique_ptr<pc::Machine> machine_;
  txtest::HostFolder folder_;
  std::unique_ptr<pc::ScriptSource> source_;
};

// The program image that the tests bind help data to.
std::vector<uint8_t> ProgramImage();

// A help book of two screens: screen 1 ("FIRST") at left 10, top 5, 40 wide,
// 6 lines, with links to screen 2 on lines 2 and 4; screen 2 ("SECOND").
txtest::HelpBook TwoScreens();
constexpr int kFirstTop = 5, kFirstLeft = 10;
constexpr uint8_t kBoxColour = 0x1F, kTextColour = 0x1E, kLinkColour = 0x30;

// Cells of a screen, 1-based.
using txtest::AttrAt;
using txtest::Cell;
using txtest::CharAt;
using txtest::TextAt;
std::string RowText(const pc::TextScreen& s, int row);  // without trailing blanks

}  // namespace exe_test
