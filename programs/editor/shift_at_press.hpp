#pragma once
// The shift keys held when each cursor key was pressed. The BIOS keeps no
// shift state with a key in its buffer, and by the time the editor reads a
// Shift-arrow the Shift key may be up again (a fast hand, a key script). A
// hook on INT 09h notes the shift flags as each cursor key comes in, then
// lets the BIOS handle the key; the hook's vector is put back when the
// object goes.
#include <cstdint>
#include <deque>

#include "pc/core/machine.hpp"

namespace editor {

class ShiftAtPress {
 public:
  // handlerAt: where in the program's code the hook is placed.
  ShiftAtPress(pc::Machine& machine, pc::FarPtr handlerAt);
  ~ShiftAtPress();
  ShiftAtPress(const ShiftAtPress&) = delete;
  ShiftAtPress& operator=(const ShiftAtPress&) = delete;

  // The shift flags noted for the oldest cursor key not yet read (0 when
  // none was noted).
  uint8_t takeOldest();
  // Keys read by someone else (the viewer routine) leave nothing to match.
  void forget() { noted_.clear(); }

 private:
  void keyCame(pc::Regs& r);

  pc::Machine& machine_;
  pc::FarPtr handlerAt_;
  pc::FarPtr previous_;
  std::deque<uint8_t> noted_;
};

// Whether a scan code is one of the cursor keys a block or a window moves by.
bool IsCursorScan(uint8_t scan);

}  // namespace editor
