#pragma once
// A mouse driver on INT 33h: reset, show and hide with a counter, position and
// buttons in pixels, press and release counts, the software text cursor drawn
// in video memory through its masks, and the driver state save and restore.
#include <array>
#include <cstdint>

#include "pc/core/machine.hpp"

namespace pc {

constexpr uint16_t kMouseSegment = 0xC800;
constexpr uint16_t kMouseEntry = 0x0010;  // non-zero: programs test the vector's offset word
constexpr uint16_t kMouseStateBytes = 54;  // what function 16h writes and 17h reads

class MouseDriver : public Device {
 public:
  explicit MouseDriver(Machine& machine);
  void install();

  // The pointer as the driver knows it, in pixels.
  int16_t x() const { return state_.x; }
  int16_t y() const { return state_.y; }
  uint8_t buttons() const { return state_.buttons; }
  bool cursorVisible() const { return state_.cursorCounter == 0; }

 private:
  struct ButtonRecord {
    uint16_t count = 0;  // presses (or releases) since the program last asked
    int16_t x = 0;       // where the last one happened
    int16_t y = 0;
  };
  // Everything the driver keeps for a program; functions 16h and 17h save and
  // restore exactly this.
  struct State {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t buttons = 0;
    int16_t cursorCounter = -1;  // 0 shows the cursor; each hide counts down
    uint16_t screenMask = 0x77FF;
    uint16_t cursorMask = 0x7700;
    int16_t width = 640;  // the virtual screen in pixels
    int16_t height = 200;
    int16_t cellWidth = 8;  // pixels per text column; rows are always 8
    std::array<ButtonRecord, 3> presses{};
    std::array<ButtonRecord, 3> releases{};
  };
  // Where the software cursor covers a cell, and what the cell held.
  struct DrawnCursor {
    bool drawn = false;
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint16_t savedCell = 0;
  };
  using Function = void (MouseDriver::*)(Regs&);
  struct FunctionEntry {
    uint16_t number;
    Function handler;
  };
  static const std::array<FunctionEntry, 11> kFunctions;

  void service(Regs& r);
  void reset(Regs& r);
  void showCursor(Regs& r);
  void hideCursor(Regs& r);
  void positionAndButtons(Regs& r);
  void setPosition(Regs& r);
  void pressInfo(Regs& r);
  void releaseInfo(Regs& r);
  void setTextCursor(Regs& r);
  void stateSize(Regs& r);
  void saveState(Regs& r);
  void restoreState(Regs& r);

  void resetState();
  void pointerEvent(const HardwareEvent& e);
  void buttonsChanged(uint8_t bits);
  void moveTo(int px, int py);
  void buttonInfo(Regs& r, std::array<ButtonRecord, 3>& records);
  void drawCursor();
  void removeCursor();

  Machine& machine_;
  State state_;
  DrawnCursor cursor_;
};

}  // namespace pc
