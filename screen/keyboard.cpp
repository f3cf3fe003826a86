// Key reads that never wait: through the BIOS, or through DOS standard input.
#include "screen/kit.hpp"

namespace screen {

namespace {

KeyCode foldLetter(uint8_t c) { return static_cast<KeyCode>(c >= 'a' && c <= 'z' ? c - 32 : c); }

}  // namespace

// INT 16h function 01h looks, function 00h takes the key. A Ctrl-Break entry
// (character and scan code 0) is taken and gives 0, as no key does.
KeyCode Kit::ReadKey() {
  pc::Regs look;
  look.ax = 0x0100;
  machine_.interrupt(0x16, look);
  if (look.zero) return 0;
  pc::Regs take;
  take.ax = 0x0000;
  machine_.interrupt(0x16, take);
  if (take.al() != 0) return take.al();
  return static_cast<KeyCode>(-take.ah());
}

// INT 21h function 0Bh looks, function 07h reads without echo; a first
// character 0 is followed by the scan code of an extended key. Ordinary
// letters a-z come back as A-Z; extended codes pass unchanged.
KeyCode Kit::ReadConsoleKey() {
  pc::Regs status;
  status.ax = 0x0B00;
  machine_.interrupt(0x21, status);
  if (status.al() == 0) return 0;
  uint8_t first = readConsoleCharacter();
  if (first != 0) return foldLetter(first);
  return static_cast<KeyCode>(-readConsoleCharacter());
}

uint8_t Kit::readConsoleCharacter() {
  pc::Regs r;
  r.ax = 0x0700;
  machine_.interrupt(0x21, r);
  return r.al();
}

}  // namespace screen
