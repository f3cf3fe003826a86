/*
 * Turns a typed hot key name into a 16-bit value and lists the names it takes. Shift words are
 * looked up in a small table here, keys in the keyboard's own row table, so a key given a script
 * name there is accepted and listed without a change here.
 */
#include "tools/txbind/hot_key_name.hpp"

#include <array>
#include <cctype>

#include "pc/bios/data_area.hpp"
#include "pc/keyboard/keys.hpp"

namespace txbind {

namespace {

struct ShiftWord {
  std::string_view word;
  uint8_t mask;  // the shift flags of the BIOS data area
};

// Two words share the left Shift mask, so "Shift-F1" and "LeftShift-F1" give the same value.
constexpr std::array<ShiftWord, 5> kShiftWords{{
    {"Ctrl", pc::bda::kCtrl},
    {"Alt", pc::bda::kAlt},
    {"Shift", pc::bda::kLeftShift},
    {"LeftShift", pc::bda::kLeftShift},
    {"RightShift", pc::bda::kRightShift},
}};

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char.
  for (size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

std::optional<uint8_t> ShiftMask(std::string_view word) {
  for (const ShiftWord& s : kShiftWords)
    if (SameWord(s.word, word)) return s.mask;
  return std::nullopt;
}

// The scan code of a key named as the key scripts name it, or a letter or digit.
std::optional<uint8_t> ScanCodeOf(std::string_view key) {
  for (const pc::keys::KeyRow& row : pc::keys::kKeyRows)
    if (!row.scriptName.empty() && SameWord(row.scriptName, key)) return row.scanCode;
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    // Lower-cased first, so that "K" and "k" find the same row.
    const pc::keys::KeyRow* row = pc::keys::rowTyping(static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
    if (row) return row->scanCode;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> HotKeyNamed(std::string_view text) {
  uint8_t shifts = 0;
  size_t dash = text.find('-');
  // Each pass takes the word before the first dash. "Ctrl-Shift-F1" gathers 04h and 02h into 06h
  // and leaves "F1", scan code 3Bh, for 063Bh. An empty word, as in "-F1", matches no shift word
  // and ends the search without a value.
  for (; dash != std::string_view::npos; dash = text.find('-')) {
    std::optional<uint8_t> mask = ShiftMask(text.substr(0, dash));
    if (!mask) return std::nullopt;
    shifts |= *mask;
    text.remove_prefix(dash + 1);
  }
  std::optional<uint8_t> scan = ScanCodeOf(text);
  if (!scan) return std::nullopt;
  return static_cast<uint16_t>(shifts << 8 | *scan);
}

// A dash is enough, even if the words are wrong: the text then fails as a name and is not tried as
// hex. A lone letter or digit counts only if it is itself a script name.
bool LooksLikeAKeyName(std::string_view text) {
  if (text.find('-') != std::string_view::npos) return true;
  for (const pc::keys::KeyRow& row : pc::keys::kKeyRows)
    if (!row.scriptName.empty() && SameWord(row.scriptName, text)) return true;
  return false;
}

std::string HotKeyVocabulary() {
  std::string words;
  for (const ShiftWord& s : kShiftWords) words += (words.empty() ? "" : ", ") + std::string(s.word) + "-";
  std::string keys;
  for (const pc::keys::KeyRow& row : pc::keys::kKeyRows)
    if (!row.scriptName.empty()) keys += (keys.empty() ? "" : " ") + std::string(row.scriptName);
  return "a key name is shift words (" + words + "; Shift is the left one) before a key: " + keys +
         ", a letter or a digit";
}

}  // namespace txbind
