#pragma once
// A booted PC with a bound resident viewer in a host folder mounted as C:, a
// foreground program that shows words and waits for input, and key scripts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/script_source.hpp"
#include "tests/support/help_book.hpp"
#include "tests/support/host_folder.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace tsr_test {

constexpr uint16_t kHotKey = 0x063B;  // Ctrl + left Shift + F1
inline const std::string kHotKeyName = "Ctrl-LeftShift-F1";
inline const std::string kProgramPath = "C:\\DEMOHLP.EXE";

// Text placed on the foreground's screen: row and column from 1.
struct Words {
  int row = 1;
  int column = 1;
  std::string text;
};

// How the foreground waits for its input.
enum class Wait { BiosKey, DosLine };

// Screens named CONTENTS (screen 1), ERFLAG, INDEX, KEYS and "TWO WORDS";
// every screen's first line is "Screen " and its name. CONTENTS links to
// INDEX and ERFLAG, INDEX links to KEYS.
txtest::HelpBook DemoBook();

class TsrTest : public ::testing::Test {
 protected:
  explicit TsrTest(pc::MachineConfig config = {});

  // The viewer program bound with the book, written to the folder under name.
  void WriteProgram(const std::string& name, const txtest::HelpBook& book);
  // Runs a copy of the viewer; what it wrote on standard output.
  std::string RunViewer(const std::string& tail = "", const std::string& dosPath = kProgramPath,
                        const tsr::ResidentBuild& build = tsr::kTxTsrM);
  // A foreground program that writes the words on a cleared screen in
  // attribute 07h, puts the cursor at (row, column) and waits for a key
  // (until Enter) or a line; the key script feeds it.
  void RunForeground(const std::vector<Words>& words, int row, int column, const std::string& keys,
                     Wait wait = Wait::BiosKey);
  // The same, ending while the script is used up in the middle of a pop-up:
  // the screen then shows the pop-up.
  void RunForegroundUntilScriptEnds(const std::vector<Words>& words, int row, int column, const std::string& keys);
  void UseScript(const std::string& text);

  // The characters of a screen row (from 1), and whether any row holds text.
  std::string Row(int row) const;
  bool ScreenShows(const std::string& text) const;
  uint8_t AttributeAt(int row, int column) const;

  // Runs before the foreground waits (after its words are written).
  std::function<void(pc::Machine&)> beforeWaiting;

  txtest::HostFolder folder;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<pc::ScriptSource> script;
};

}  // namespace tsr_test
