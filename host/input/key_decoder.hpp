#pragma once
// What a terminal sends, decoded: characters (UTF-8), the keys of its
// terminfo entry by their capability names (kcuu1, kf37, kUP5 ...), and
// mouse reports, X10 (CSI M and three bytes) or SGR (CSI < b ; x ; y M/m).
// A control sequence (CSI or SS3) the entry does not name is a key too, of
// no capability. Bytes that may begin a longer sequence wait for the rest;
// once the escape delay has passed without it they come as characters (an
// Esc alone is Esc). Each event keeps the bytes it came from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/input/mouse_reports.hpp"

namespace host {

struct TerminalEvent {
  enum class Kind : uint8_t { Character, Key, Mouse };
  Kind kind = Kind::Character;
  uint32_t character = 0;  // Character: a Unicode character
  std::string key;         // Key: the terminfo capability of the sequence; empty when none names it
  MouseReport mouse;       // Mouse
  std::string bytes;       // what the terminal sent for it
};

// A key sequence and the name of its capability.
using KeySequence = std::pair<std::string, std::string>;

class KeyDecoder {
 public:
  // The terminal's key sequences and the start of its mouse reports (kmous;
  // empty when it has none).
  KeyDecoder(std::vector<KeySequence> keys, std::string mousePrefix);

  void feed(std::string_view bytes);
  // The next event. Without `delayOver` bytes that may begin a sequence are
  // kept for more; with it they come as they stand.
  std::optional<TerminalEvent> next(bool delayOver);
  // Bytes are kept that may begin a sequence.
  bool waiting() const { return !buffer_.empty(); }

 private:
  std::optional<TerminalEvent> decode(bool delayOver);
  std::optional<TerminalEvent> mouseReport(bool delayOver, bool& incomplete);
  std::optional<TerminalEvent> unnamedSequence(bool delayOver, bool& incomplete);
  std::optional<TerminalEvent> character(bool delayOver);
  void take(size_t n) {
    taken_.assign(buffer_, 0, n);
    buffer_.erase(0, n);
  }

  std::vector<KeySequence> keys_;
  std::string mousePrefix_;
  std::string buffer_;
  std::string taken_;  // the bytes of the event decoded last
};

// The key sequences of the terminal set up now (cur_term): every key
// capability of its entry, the extended ones (kUP5 ...) included, and the
// cursor keys also as sent out of application mode.
std::vector<KeySequence> terminalKeySequences();

}  // namespace host
