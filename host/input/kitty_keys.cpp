#include "host/input/kitty_keys.hpp"

#include "host/input/keys.hpp"
#include "pc/script/cp437.hpp"

namespace host {

namespace {

constexpr uint32_t kEscape = 0x1B, kEnter = 0x0D, kTab = 0x09, kBackspace = 0x7F;
constexpr uint32_t kLargest = 0x10FFFF;

// The keypad's keys have codes of their own, from 57399 on: the digits,
// then . / * - + Enter =.
constexpr uint32_t kKeypadZero = 57399;
constexpr std::string_view kKeypadSigns = "./*-+\r=";

// The number at `at`, which moves past it; none where no digit stands there
// or the number is too large.
std::optional<uint32_t> number(std::string_view text, size_t& at) {
  size_t start = at;
  uint32_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + static_cast<uint32_t>(text[at] - '0');
    if (value > 10'000'000) return std::nullopt;
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

uint32_t keypadCharacter(uint32_t code) {
  if (code >= kKeypadZero && code < kKeypadZero + 10) return '0' + (code - kKeypadZero);
  uint32_t sign = code - kKeypadZero - 10;
  return code >= kKeypadZero + 10 && sign < kKeypadSigns.size() ? static_cast<uint8_t>(kKeypadSigns[sign]) : 0;
}

// The bytes of the key as terminals send it without the protocol: Ctrl
// makes the control code of an ASCII character, Alt an Esc before it.
std::string legacyBytes(uint32_t character, uint8_t modifiers) {
  std::string bytes = (modifiers & kAlt) ? "\033" : "";
  if (character == kTab && (modifiers & kShift)) return bytes + "\033[Z";
  if (character == kBackspace && (modifiers & kCtrl)) return bytes + "\b";
  uint32_t c = character;
  if ((modifiers & kCtrl) && c >= 'a' && c <= 'z') c -= 0x60;
  else if ((modifiers & kCtrl) && (c == ' ' || c == '2')) c = 0;
  else if ((modifiers & kCtrl) && c >= '@' && c <= '_') c -= 0x40;
  else if ((modifiers & kShift) && c >= 'a' && c <= 'z') c -= 0x20;
  if (c == 0) return bytes + std::string(1, '\0');
  pc::appendUtf8(bytes, c);
  return bytes;
}

}  // namespace

std::optional<KittyKey> kittyKey(std::string_view bytes) {
  if (bytes.size() < 4 || !bytes.starts_with("\033[") || bytes.back() != 'u') return std::nullopt;
  size_t at = 2;
  std::optional<uint32_t> code = number(bytes, at);
  if (!code) return std::nullopt;
  uint32_t mask = 0;
  if (at < bytes.size() - 1 && bytes[at] == ';') {
    ++at;
    std::optional<uint32_t> modifiers = number(bytes, at);
    if (!modifiers || *modifiers == 0) return std::nullopt;
    mask = *modifiers - 1;
    if (at < bytes.size() - 1 && bytes[at] == ':') {
      ++at;
      std::optional<uint32_t> event = number(bytes, at);
      if (!event || *event == 3) return std::nullopt;  // a release
    }
  }
  if (at != bytes.size() - 1) return std::nullopt;
  uint32_t character = *code >= kKeypadZero ? keypadCharacter(*code) : *code;
  if (character == 0 || character > kLargest) return std::nullopt;
  auto modifiers = static_cast<uint8_t>(mask & (kShift | kAlt | kCtrl));
  if (character == kEnter || character == kTab || character == kEscape || character == kBackspace ||
      character >= 0x20)
    return KittyKey{character, modifiers, legacyBytes(character, modifiers)};
  return std::nullopt;
}

bool isKeyboardModeAnswer(std::string_view bytes) {
  if (bytes.size() < 5 || !bytes.starts_with("\033[?") || bytes.back() != 'u') return false;
  for (char c : bytes.substr(3, bytes.size() - 4))
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace host
