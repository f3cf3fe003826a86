#pragma once
// A mouse driver on INT 33h: reset, show and hide with a counter, position and
// buttons in pixels, press counts, the software text cursor drawn in video
// memory through its masks, and the driver state save and restore.
#include <cstdint>

#include "pc/core/machine.hpp"

namespace pc {

constexpr uint16_t kMouseSegment = 0xC800;

class MouseDriver : public Device {
 public:
  explicit MouseDriver(Machine& machine);
  void install();

  // The pointer as the driver knows it, in pixels.
  int16_t x() const { return x_; }
  int16_t y() const { return y_; }
  uint8_t buttons() const { return buttons_; }
  bool cursorVisible() const { return hideCount_ == 0; }

 private:
  Machine& machine_;
  int16_t x_ = 320;
  int16_t y_ = 96;
  uint8_t buttons_ = 0;
  int hideCount_ = 1;
};

}  // namespace pc
