#pragma once
// A key as the editor reads it from the BIOS (INT 16h, the enhanced
// functions): its character and scan code, and the shift keys held. The
// editor tells a typed character from a command by both: Ctrl with a
// letter is a command, the same character entered with Alt and the number
// keys (scan code 0) is text.
#include <cstdint>

#include "pc/core/machine.hpp"

namespace editor {

struct EditorKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  uint8_t shifts = 0;  // the BIOS shift flags: 01h/02h Shift, 04h Ctrl, 08h Alt

  bool none() const { return character == 0 && scan == 0; }
  bool shift() const { return (shifts & 0x03) != 0; }
  bool ctrl() const { return (shifts & 0x04) != 0; }
  bool alt() const { return (shifts & 0x08) != 0; }
  // A key without a character of its own: arrows, function keys, Alt keys.
  bool extended() const { return character == 0 || character == 0xE0; }
  // Extended key `scan` (any shifts).
  bool is(uint8_t extendedScan) const { return extended() && scan == extendedScan; }
  // Ctrl with letter (A to Z), as a command.
  bool ctrlLetter(char letter) const { return scan != 0 && character == static_cast<uint8_t>(letter - '@'); }
  // A character to put in the text: printable keys and Alt-number entry.
  bool text() const;
};

class ShiftAtPress;

// The next key without waiting (none() when there is none, and DOS is
// then let be idle through INT 28h). A cursor key gets the shift keys held
// when it was pressed, where `pressed` noted them.
EditorKey ReadEditorKey(pc::Machine& machine, ShiftAtPress* pressed);

// Translated scan codes the BIOS gives for keys with Ctrl.
constexpr uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlUp = 0x8D, kCtrlDown = 0x91;

}  // namespace editor
