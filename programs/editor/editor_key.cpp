/*
 * Polls the BIOS keyboard once per call and packs character, scan code and shift flags into one
 * key, or signals DOS idle and returns the empty key when none waits.
 */
#include "programs/editor/editor_key.hpp"

#include "pc/keyboard/keys.hpp"
#include "programs/editor/shift_at_press.hpp"

namespace editor {

bool EditorKey::text() const {
  if (extended()) return false;
  if (scan == 0) return true;  // entered with Alt and the number keys
  if (character < 0x20) return false;  // Enter, Tab, Esc, Bksp, Ctrl-letters
  return character != 0x7F || scan != pc::keys::kBackspace;
}

EditorKey ReadEditorKey(pc::Machine& machine, ShiftAtPress* pressed) {
  pc::Regs ready;
  ready.setAh(0x11);
  machine.interrupt(0x16, ready);
  if (ready.zero) {
    pc::Regs idle;
    machine.interrupt(0x28, idle);
    return {};
  }
  pc::Regs take;
  take.setAh(0x10);
  machine.interrupt(0x16, take);
  pc::Regs shifts;
  shifts.setAh(0x02);
  machine.interrupt(0x16, shifts);
  EditorKey key{.character = take.al(), .scan = take.ah(), .shifts = shifts.al()};
  // Digits count too: the keypad's Up key can arrive as '8' with the cursor scan code when Shift
  // or Num Lock is on.
  bool cursorKey = IsCursorScan(key.scan) && (key.extended() || (key.character >= '0' && key.character <= '9'));
  if (pressed && cursorKey) key.shifts |= pressed->takeOldest();
  return key;
}

}  // namespace editor
