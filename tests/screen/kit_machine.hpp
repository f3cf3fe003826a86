#pragma once
// A booted PC with one program's kit on it, and ways to look at its video
// memory and to feed it keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"
#include "screen/kit.hpp"

namespace screen_test {

// Where the tests' program keeps its data (the mouse driver's buffers).
constexpr uint16_t kDataSegment = 0x5000;

struct KitMachine {
  explicit KitMachine(const pc::MachineConfig& config = {}) : machine(pc::boot(config)), kit(*machine, kDataSegment) {}

  pc::Memory& memory() { return machine->memory(); }

  // The cell at a 1-based row and column of an 80-column page of a segment.
  uint16_t cell(int row, int column, uint16_t segment = 0xB800) {
    return memory().read16(segment, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2));
  }
  void setCell(int row, int column, uint16_t value, uint16_t segment = 0xB800) {
    memory().write16(segment, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2), value);
  }
  // Characters of consecutive cells.
  std::string text(int row, int column, int count, uint16_t segment = 0xB800) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(cell(row, column + i, segment) & 0xFF);
    return s;
  }
  // Every cell of the first 25 rows of page 0: character c + the row, attribute a + the column.
  void fillPattern(uint16_t segment = 0xB800) {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        setCell(row, column, static_cast<uint16_t>((0x10 + column) << 8 | (0x40 + row)), segment);
  }

  // Keys arrive as the program polls, one script step at a time.
  void type(const std::string& script) {
    pc::KeyScript steps;
    std::string error = pc::parseKeyScript(script, steps);
    ASSERT_EQ(error, "");
    source = std::make_unique<pc::ScriptSource>(std::move(steps));
    machine->setInputSource(source.get());
  }

  pc::Regs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine->interrupt(0x10, r);
    return r;
  }

  std::unique_ptr<pc::Machine> machine;
  screen::Kit kit;
  std::unique_ptr<pc::ScriptSource> source;
};

}  // namespace screen_test
