#pragma once
// The PC BIOS: video (INT 10h), keyboard (INT 09h, INT 16h), timer (INT 08h,
// INT 1Ch), the disk, serial, system and printer services (INT 13h, 14h,
// 15h, 17h), and a handler or table behind every other vector a PC's BIOS
// fills, with the BIOS data area at 0040:0000.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pc/core/machine.hpp"

namespace pc {

constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint16_t kBiosDataSegment = 0x0040;

class Bios : public Device {
 public:
  explicit Bios(Machine& machine);
  // Places the handlers, points the vectors at them, fills the data area and
  // sets the text mode of the configured display.
  void install();

  // Calls that reached the BIOS service, by interrupt and function (AH).
  uint64_t calls(uint8_t interruptNumber, uint8_t function) const;
  void count(uint8_t interruptNumber, uint8_t function) {
    std::unique_ptr<FunctionCounts>& counts = calls_[interruptNumber];
    if (!counts) counts = std::make_unique<FunctionCounts>();
    ++(*counts)[function];
  }
  // Bells rung: teletype output of character 07h, and keys lost to a full
  // keyboard buffer.
  uint64_t bells() const { return bells_; }
  void ringBell() { ++bells_; }

  Machine& machine() { return machine_; }

 private:
  Machine& machine_;
  // By interrupt, made when its first call comes: by function.
  using FunctionCounts = std::array<uint64_t, 256>;
  std::array<std::unique_ptr<FunctionCounts>, 256> calls_;
  uint64_t bells_ = 0;
};

// The text the display shows now: the active page of video memory.
struct TextScreen {
  int rows = 25;
  int columns = 80;
  std::vector<uint16_t> cells;  // character in the low byte, attribute in the high byte
  int cursorRow = 0;            // 0-based
  int cursorColumn = 0;
  uint16_t cursorShape = 0x0607;
  bool cursorVisible = true;
  uint16_t cell(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
};

TextScreen displayedScreen(const Machine& machine);

// True while a timer tick does nothing but count: INT 08h and INT 1Ch lead
// to the BIOS's own handlers, directly or through hooks that say they would
// only pass the tick on (NamedCode::passesTickTo), so no program waits on
// ticks.
bool ticksOnlyCount(const Machine& machine);
// Counts ticks as INT 08h does (midnight included) without running it: for
// time that passed while ticks only counted and none was delivered.
void countTicks(Machine& machine, uint64_t ticks);

}  // namespace pc
