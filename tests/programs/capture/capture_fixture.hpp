#pragma once
// A booted PC with drive C: on a temporary host folder, TXSAVE run in it, and
// a foreground program that draws a known screen and waits for keys while the
// key script presses Ctrl-PrtSc and types a name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "programs/capture/txsave.hpp"
#include "pc/bios/bios.hpp"
#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/script_source.hpp"
#include "tests/support/host_folder.hpp"

namespace capture_test {

// How the foreground program waits for its keys.
enum class Waiting { Bios, DosLine };

// What the foreground program saw once it had its key or line again.
struct ForegroundView {
  pc::TextScreen screen;  // the display when its key came
  std::string typed;      // the key's character, or the line read
  uint16_t dataSeg = 0;
};

class CaptureTest : public ::testing::Test {
 protected:
  explicit CaptureTest(pc::Display display = pc::Display::VgaColour);

  // Runs TXSAVE with the tail; returns what it wrote on standard output.
  std::string RunTxSave(const std::string& tail = "");
  // Installs TXSAVE (its messages taken away).
  void Install();
  // Runs the foreground program under the key script.
  ForegroundView RunForeground(const std::string& script, Waiting waiting = Waiting::Bios);

  // The screen the foreground program draws: every cell different from its
  // neighbours, the cursor at row 12, column 41 in shape 0B0Ch.
  std::vector<uint16_t> DrawnCells() const;
  static constexpr uint16_t kDrawnCursorShape = 0x0B0C;
  static constexpr int kDrawnCursorRow = 11, kDrawnCursorColumn = 40;  // 0-based

  // The resident copy's lastError, read as a later run of the program would.
  uint16_t ResidentLastError();
  // The files under the folder of drive C:, as paths relative to it, sorted.
  std::vector<std::string> Files() const;
  std::vector<uint8_t> FileBytes(const std::string& name) const;
  // The bytes an image of the drawn screen from this segment consists of.
  std::vector<uint8_t> ExpectedImage(uint16_t segment) const;

  // A later program's handler on INT 21h, passing everything on after
  // change has seen (and may answer) the registers; true means answered.
  void HookDosOnTop(std::function<bool(pc::Regs&)> change);

  uint16_t videoSegment() const;

  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<pc::ScriptSource> script;
  txtest::HostFolder folder;
};

}  // namespace capture_test
