#include "host/input/key_decoder.hpp"

#include <curses.h>
#include <term.h>

#include <algorithm>

#include "pc/keyboard/keys.hpp"

namespace host {

namespace {

constexpr std::string_view kX10Report = "\033[M";
constexpr std::string_view kSgrReport = "\033[<";
constexpr uint32_t kNotACharacter = 0xFFFD;

// Button bits of a report: 0-2 the button (3 none, or released in X10),
// 32 a move, 64 the wheel.
constexpr int kButtonMask = 3, kMoved = 32, kWheel = 64;
// And the modifiers held.
constexpr int kShiftHeld = 4, kAltHeld = 8, kCtrlHeld = 16;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Whether `text` is a proper beginning of `whole`.
bool begins(std::string_view text, std::string_view whole) {
  return text.size() < whole.size() && whole.compare(0, text.size(), text) == 0;
}

unsigned long pressed(int button) {
  return button == 0 ? BUTTON1_PRESSED : button == 1 ? BUTTON2_PRESSED : button == 2 ? BUTTON3_PRESSED : 0;
}

unsigned long released(int button) {
  return button == 0 ? BUTTON1_RELEASED : button == 1 ? BUTTON2_RELEASED : button == 2 ? BUTTON3_RELEASED : 0;
}

// What a report's button bits say, as ncurses' mouse state.
unsigned long mouseState(int bits, bool release) {
  int button = bits & kButtonMask;
  if (bits & kWheel) return button == 0 ? BUTTON4_PRESSED : BUTTON5_PRESSED;
  if (bits & kMoved) return REPORT_MOUSE_POSITION;
  if (release) return released(button);
  return pressed(button) ? pressed(button) : REPORT_MOUSE_POSITION;
}

// Reports may say anything: positions are kept within what a screen can be.
constexpr int kFarthestCell = 1023;

// The modifiers of a report's button bits, as host::Modifier bits.
uint8_t modifiersHeld(int bits) {
  return static_cast<uint8_t>(((bits & kShiftHeld) ? 1 : 0) | ((bits & kAltHeld) ? 2 : 0) | ((bits & kCtrlHeld) ? 4 : 0));
}

TerminalEvent mouseEvent(int row, int column, unsigned long state, int bits) {
  TerminalEvent e;
  e.kind = TerminalEvent::Kind::Mouse;
  e.mouse = {std::clamp(row, 0, kFarthestCell), std::clamp(column, 0, kFarthestCell), state, modifiersHeld(bits)};
  return e;
}

// The length of a UTF-8 sequence from its first byte; 0 for a byte that
// cannot begin one.
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> keys, std::string mousePrefix)
    : keys_(std::move(keys)), mousePrefix_(std::move(mousePrefix)) {}

void KeyDecoder::feed(std::string_view bytes) { buffer_.append(bytes); }

std::optional<TerminalEvent> KeyDecoder::next(bool delayOver) {
  std::optional<TerminalEvent> e = decode(delayOver);
  if (e) e->bytes = std::move(taken_);
  return e;
}

std::optional<TerminalEvent> KeyDecoder::decode(bool delayOver) {
  if (buffer_.empty()) return std::nullopt;
  bool incomplete = false;
  if (std::optional<TerminalEvent> report = mouseReport(delayOver, incomplete)) return report;
  if (incomplete) return std::nullopt;
  const KeySequence* match = nullptr;
  bool longerPossible = false;
  for (const KeySequence& k : keys_) {
    if (k.first.empty()) continue;
    if (startsWith(buffer_, k.first)) {
      if (!match || k.first.size() > match->first.size()) match = &k;
    } else if (begins(buffer_, k.first)) {
      longerPossible = true;
    }
  }
  if (longerPossible && !delayOver) return std::nullopt;
  if (!match) {
    if (std::optional<TerminalEvent> unnamed = unnamedSequence(delayOver, incomplete)) return unnamed;
    if (incomplete) return std::nullopt;
    return character(delayOver);
  }
  TerminalEvent e;
  e.kind = TerminalEvent::Kind::Key;
  e.key = match->second;
  take(match->first.size());
  return e;
}

// A report in either form, where the terminal reports the mouse at all (the
// form follows what was asked for, not kmous). `incomplete`: it has begun and
// the rest is to come.
std::optional<TerminalEvent> KeyDecoder::mouseReport(bool delayOver, bool& incomplete) {
  if (mousePrefix_.empty()) return std::nullopt;
  if (begins(buffer_, kX10Report) || begins(buffer_, kSgrReport)) {
    incomplete = !delayOver;
    return std::nullopt;
  }
  if (startsWith(buffer_, kX10Report)) {
    constexpr size_t kLength = kX10Report.size() + 3;
    if (buffer_.size() < kLength) {
      incomplete = !delayOver;
      return std::nullopt;
    }
    // Each byte is 32 more than the value; positions count from 1.
    int bits = static_cast<unsigned char>(buffer_[3]) - 32;
    int column = static_cast<unsigned char>(buffer_[4]) - 33;
    int row = static_cast<unsigned char>(buffer_[5]) - 33;
    take(kLength);
    // A release does not say of which button: all of them are up.
    bool release = (bits & kButtonMask) == 3 && !(bits & (kMoved | kWheel));
    unsigned long state = release ? BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED : mouseState(bits, false);
    return mouseEvent(row, column, state, bits);
  }
  if (!startsWith(buffer_, kSgrReport)) return std::nullopt;
  int values[3] = {0, 0, 0};
  size_t field = 0;
  for (size_t at = kSgrReport.size(); at < buffer_.size(); ++at) {
    char c = buffer_[at];
    if (c >= '0' && c <= '9') {
      values[field] = values[field] * 10 + (c - '0');
      if (values[field] > 100000) return std::nullopt;
    } else if (c == ';' && field < 2) {
      ++field;
    } else if ((c == 'M' || c == 'm') && field == 2) {
      take(at + 1);
      return mouseEvent(values[2] - 1, values[1] - 1, mouseState(values[0], c == 'm'), values[0]);
    } else {
      return std::nullopt;  // not a report after all: its bytes are characters
    }
  }
  incomplete = !delayOver;
  return std::nullopt;
}

// A whole control sequence that no capability names: CSI, parameter and
// intermediate bytes and a final byte, or SS3 and one byte. `incomplete`:
// one has begun and the rest is to come.
std::optional<TerminalEvent> KeyDecoder::unnamedSequence(bool delayOver, bool& incomplete) {
  if (buffer_.size() < 2 || buffer_[0] != '\033' || (buffer_[1] != '[' && buffer_[1] != 'O')) return std::nullopt;
  size_t end = 0;
  if (buffer_[1] == 'O') {
    if (buffer_.size() > 2 && (buffer_[2] < 0x40 || buffer_[2] > 0x7E)) return std::nullopt;
    if (buffer_.size() > 2) end = 3;
  } else {
    size_t at = 2;
    while (at < buffer_.size() && buffer_[at] >= 0x30 && buffer_[at] <= 0x3F) ++at;
    while (at < buffer_.size() && buffer_[at] >= 0x20 && buffer_[at] <= 0x2F) ++at;
    if (at < buffer_.size() && buffer_[at] >= 0x40 && buffer_[at] <= 0x7E) end = at + 1;
    else if (at < buffer_.size()) return std::nullopt;  // not a sequence after all: its bytes are characters
  }
  if (end == 0) {
    incomplete = !delayOver;
    return std::nullopt;
  }
  TerminalEvent e;
  e.kind = TerminalEvent::Kind::Key;
  take(end);
  return e;
}

std::optional<TerminalEvent> KeyDecoder::character(bool delayOver) {
  size_t length = utf8Length(static_cast<unsigned char>(buffer_[0]));
  TerminalEvent e;
  if (length == 0) {
    take(1);
    e.character = kNotACharacter;
    return e;
  }
  if (buffer_.size() < length) {
    if (!delayOver) return std::nullopt;
    take(1);
    e.character = kNotACharacter;
    return e;
  }
  uint32_t c = static_cast<unsigned char>(buffer_[0]);
  if (length > 1) c &= 0x3Fu >> (length - 1);
  for (size_t i = 1; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>(buffer_[i]);
    if ((b & 0xC0) != 0x80) {
      take(i);
      e.character = kNotACharacter;
      return e;
    }
    c = c << 6 | (b & 0x3F);
  }
  take(length);
  e.character = c;
  return e;
}

namespace {

// Whether a capability is that of a cursor key alone (kcuu1, khome ...).
bool isCursorKeyAlone(std::string_view capability) {
  for (const pc::keys::KeyRow& k : pc::keys::kKeyRows)
    if (pc::keys::isCursorKey(k.xterm) && k.terminal.alone == capability) return true;
  return false;
}

// The cursor keys as a terminal sends them out of application mode as well
// (CSI A where the entry says SS3 A): a program run in the terminal may have
// reset its modes (a Linux program's soft reset).
void addNormalCursorKeys(std::vector<KeySequence>& keys) {
  std::vector<KeySequence> normal;
  for (const KeySequence& k : keys) {
    if (!isCursorKeyAlone(k.second) || k.first.size() != 3 || !k.first.starts_with("\033O")) continue;
    std::string other = "\033[" + k.first.substr(2);
    bool taken = false;
    for (const KeySequence& existing : keys) taken = taken || existing.first == other;
    if (!taken) normal.emplace_back(other, k.second);
  }
  keys.insert(keys.end(), normal.begin(), normal.end());
}

}  // namespace

std::vector<KeySequence> terminalKeySequences() {
  std::vector<KeySequence> keys;
  auto add = [&keys](const char* name) {
    if (name == nullptr || name[0] != 'k' || std::string_view(name) == "kmous") return;
    const char* value = tigetstr(const_cast<char*>(name));
    if (value != nullptr && value != reinterpret_cast<const char*>(-1) && value[0] != '\0')
      keys.emplace_back(value, name);
  };
  for (size_t i = 0; strnames[i] != nullptr; ++i) add(strnames[i]);
  if (cur_term != nullptr) {
    // The extended names (read-only, as term.h allows): booleans, numbers,
    // then strings.
    const TERMTYPE& type = cur_term->type;
    size_t firstString = static_cast<size_t>(type.ext_Booleans + type.ext_Numbers);
    for (size_t i = 0; i < type.ext_Strings; ++i) add(type.ext_Names[firstString + i]);
  }
  addNormalCursorKeys(keys);
  return keys;
}

}  // namespace host
