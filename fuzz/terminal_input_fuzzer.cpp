// A terminal's bytes as the host reads them: the key decoder over xterm's
// key sequences and mouse reports (X10 and SGR), fed in pieces of any size
// with the escape delay passing at any point; its events as the PC's scan
// codes and the mouse driver's events; a sequence no capability names as a
// key of the keyboard mode that tells Esc apart. Every event takes at least
// one byte and keeps them, the events' bytes are the bytes fed, in order,
// nothing is kept once the delay has passed, and a report's cell is one a
// screen can have.
// Input: pieces, each its size (1 byte, bit 7: the delay passes after it)
// and its bytes.
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "host/input/key_decoder.hpp"
#include "host/input/keys.hpp"
#include "host/input/kitty_keys.hpp"
#include "host/input/mouse_reports.hpp"

// Last: terminfo's names are macros.
#include <curses.h>
#include <term.h>

namespace {

std::vector<host::KeySequence> XtermKeys() {
  int error = 0;
  txfuzz::Check(setupterm(const_cast<char*>("xterm"), STDERR_FILENO, &error) == OK, "the xterm entry is there");
  return host::terminalKeySequences();
}

const std::vector<host::KeySequence>& Keys() {
  static const std::vector<host::KeySequence> keys = XtermKeys();
  return keys;
}

struct Reader {
  host::KeyDecoder decoder{Keys(), "\033[M"};
  host::MouseTracker mouse;
  size_t bytes = 0;
  size_t events = 0;
  std::string fed;
  std::string decoded;  // the events' bytes, in order

  void take(bool delayOver) {
    while (std::optional<host::TerminalEvent> e = decoder.next(delayOver)) {
      ++events;
      txfuzz::Check(events <= bytes, "every event takes at least one byte");
      txfuzz::Check(!e->bytes.empty(), "every event keeps its bytes");
      decoded += e->bytes;
      use(*e);
    }
  }
  void use(const host::TerminalEvent& e) {
    std::optional<host::KeyStroke> stroke;
    switch (e.kind) {
      case host::TerminalEvent::Kind::Character:
        stroke = host::keyStrokeForCharacter(e.character);
        break;
      case host::TerminalEvent::Kind::Key:
        stroke = host::keyStrokeForCapability(e.key);
        if (e.key.empty()) {
          if (std::optional<host::KittyKey> k = host::kittyKey(e.bytes))
            txfuzz::Check(!k->legacyBytes.empty(), "a key of the mode has its usual bytes");
        }
        break;
      case host::TerminalEvent::Kind::Mouse:
        txfuzz::Check(e.mouse.row >= 0 && e.mouse.row <= 1023 && e.mouse.column >= 0 && e.mouse.column <= 1023,
                      "a report's cell is one a screen can have");
        mouse.eventsFor(e.mouse);
        break;
    }
    if (stroke) txfuzz::Check(!host::scanCodesFor(*stroke).empty(), "a key is typed by scan codes");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  Reader reader;
  while (!in.empty()) {
    uint8_t head = in.byte();
    std::string piece = txfuzz::AsText(in.take(head & 0x7F));
    reader.bytes += piece.size();
    reader.fed += piece;
    reader.decoder.feed(piece);
    reader.take((head & 0x80) != 0);
  }
  reader.take(true);
  txfuzz::Check(!reader.decoder.waiting(), "nothing is kept once the delay has passed");
  txfuzz::Check(reader.decoded == reader.fed, "the events' bytes are the bytes fed");
  return 0;
}
