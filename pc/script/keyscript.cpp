#include "pc/script/keyscript.hpp"

#include <optional>

namespace pc {

namespace {

constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kLeftShift = 0x2A;
constexpr uint8_t kRightShift = 0x36;
constexpr int kLastRow = 50;
constexpr int kLastColumn = 80;
constexpr int kMostTicks = 65535;

// The keys of the US keyboard that type a character, without and with Shift.
struct CharacterKey {
  char plain;
  char shifted;
  uint8_t scan;
};

constexpr CharacterKey kCharacterKeys[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
};

struct NamedKey {
  std::string_view name;
  uint8_t scan;
};

constexpr NamedKey kNamedKeys[] = {
    {"Esc", 0x01},  {"Enter", 0x1C}, {"Tab", 0x0F},  {"Space", 0x39}, {"Bksp", 0x0E},  {"Up", 0x48},
    {"Down", 0x50}, {"Left", 0x4B},  {"Right", 0x4D}, {"PgUp", 0x49}, {"PgDn", 0x51},  {"Home", 0x47},
    {"End", 0x4F},  {"Ins", 0x52},   {"Del", 0x53},  {"F1", 0x3B},    {"F2", 0x3C},    {"F3", 0x3D},
    {"F4", 0x3E},   {"F5", 0x3F},    {"F6", 0x40},   {"F7", 0x41},    {"F8", 0x42},    {"F9", 0x43},
    {"F10", 0x44},  {"F11", 0x57},   {"F12", 0x58},  {"PrtSc", 0x37},
};

struct Modifier {
  std::string_view prefix;
  uint8_t scan;
};

constexpr Modifier kModifiers[] = {{"C-", 0x1D}, {"S-", kLeftShift}, {"RS-", kRightShift}, {"A-", 0x38}};

struct Key {
  uint8_t scan = 0;
  bool needsShift = false;
};

std::optional<Key> characterKey(char c) {
  for (const CharacterKey& k : kCharacterKeys) {
    if (k.plain == c) return Key{k.scan, false};
    if (k.shifted == c) return Key{k.scan, true};
  }
  return std::nullopt;
}

std::optional<Key> namedKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return Key{k.scan, false};
  }
  return std::nullopt;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// A whole decimal number from low to high, or nothing.
std::optional<int> number(std::string_view digits, int low, int high) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A token as an error message shows it: printable, and not too long.
std::string shown(std::string_view token) {
  constexpr size_t kMostShown = 40;
  std::string out;
  for (size_t i = 0; i < token.size() && i < kMostShown; ++i) {
    unsigned char c = static_cast<unsigned char>(token[i]);
    if (isPrintable(static_cast<char>(c))) {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (token.size() > kMostShown) out += "...";
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::string run(KeyScript& steps) {
    size_t pos = 0;
    for (;;) {
      while (pos < text_.size() && isBlank(text_[pos])) ++pos;
      if (pos == text_.size()) break;
      tokenStart_ = pos;
      ++tokenNumber_;
      std::string error = text_[pos] == '"' ? parseText(pos) : parseWord(pos);
      if (!error.empty()) return error;
    }
    steps = std::move(steps_);
    return {};
  }

 private:
  std::string fail(size_t tokenEnd, const std::string& why) const {
    return "key script: token " + std::to_string(tokenNumber_) + " at character " + std::to_string(tokenStart_ + 1) +
           " '" + shown(text_.substr(tokenStart_, tokenEnd - tokenStart_)) + "': " + why;
  }

  // "text": one step per character; \" and \\ stand for themselves.
  std::string parseText(size_t& pos) {
    std::string typed;
    ++pos;
    for (;;) {
      if (pos == text_.size()) return fail(pos, "text without its closing double quote");
      char c = text_[pos++];
      if (c == '"') break;
      if (c == '\\') {
        if (pos == text_.size()) return fail(pos, "text without its closing double quote");
        c = text_[pos++];
        if (c != '"' && c != '\\') return fail(pos, "in text only \\\" and \\\\ may follow a backslash");
      } else if (!isPrintable(c)) {
        return fail(pos, "text holds a character that is not printable (write keys such as Tab as names)");
      }
      typed += c;
    }
    if (pos < text_.size() && !isBlank(text_[pos])) {
      while (pos < text_.size() && !isBlank(text_[pos])) ++pos;
      return fail(pos, "text must be followed by a blank");
    }
    if (typed.empty()) return fail(pos, "empty text types nothing");
    for (char c : typed) addKey(*characterKey(c), {});
    return {};
  }

  // A key with its prefixes, a pointer action or tick:N.
  std::string parseWord(size_t& pos) {
    size_t end = pos;
    while (end < text_.size() && !isBlank(text_[end])) ++end;
    std::string_view rest = text_.substr(pos, end - pos);
    pos = end;

    std::vector<uint8_t> held;
    for (bool found = true; found;) {
      found = false;
      for (const Modifier& m : kModifiers) {
        if (rest.size() <= m.prefix.size() || rest.substr(0, m.prefix.size()) != m.prefix) continue;
        for (uint8_t h : held) {
          if (h == m.scan) return fail(end, "prefix " + std::string(m.prefix) + " given twice");
        }
        held.push_back(m.scan);
        rest.remove_prefix(m.prefix.size());
        found = true;
      }
    }

    if (rest.size() == 1) {
      std::optional<Key> key = characterKey(rest[0]);
      if (!key) return fail(end, "not a character of the keyboard");
      addKey(*key, held);
      return {};
    }
    if (std::optional<Key> key = namedKey(rest)) {
      addKey(*key, held);
      return {};
    }
    for (const Modifier& m : kModifiers) {
      if (rest == m.prefix) return fail(end, "prefix " + std::string(m.prefix) + " without a key after it");
    }
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return fail(end, "unknown key name");
    if (!held.empty()) return fail(end, "prefixes go only before a key");
    return parseAction(end, rest.substr(0, colon), rest.substr(colon + 1));
  }

  std::string parseAction(size_t end, std::string_view action, std::string_view argument) {
    if (action == "tick") {
      std::optional<int> n = number(argument, 1, kMostTicks);
      if (!n) return fail(end, "tick:N needs a number of ticks from 1 to " + std::to_string(kMostTicks));
      steps_.push_back(ScriptStep{{}, *n});
      return {};
    }
    if (action != "click" && action != "rclick" && action != "down" && action != "move" && action != "up")
      return fail(end, "unknown action (click, rclick, down, move, up, tick)");
    size_t comma = argument.find(',');
    std::optional<int> row = number(argument.substr(0, comma), 1, kLastRow);
    std::optional<int> column =
        comma == std::string_view::npos ? std::nullopt : number(argument.substr(comma + 1), 1, kLastColumn);
    if (!row || !column)
      return fail(end, std::string(action) + ":R,C needs a row from 1 to " + std::to_string(kLastRow) +
                           " and a column from 1 to " + std::to_string(kLastColumn));
    HardwareEvent at = HardwareEvent::mouseAt(static_cast<int16_t>((*column - 1) * 8), static_cast<int16_t>((*row - 1) * 8));
    if (action == "click" || action == "rclick") {
      uint8_t button = action == "click" ? 1 : 2;
      steps_.push_back(ScriptStep{{at, buttonsWith(button)}, 0});
      steps_.push_back(ScriptStep{{buttonsWithout(button)}, 0});
    } else if (action == "down") {
      steps_.push_back(ScriptStep{{at, buttonsWith(1)}, 0});
    } else if (action == "up") {
      steps_.push_back(ScriptStep{{at, buttonsWithout(1)}, 0});
    } else {
      steps_.push_back(ScriptStep{{at}, 0});
    }
    return {};
  }

  HardwareEvent buttonsWith(uint8_t bit) {
    buttons_ = static_cast<uint8_t>(buttons_ | bit);
    return HardwareEvent::mouseButtons(buttons_);
  }
  HardwareEvent buttonsWithout(uint8_t bit) {
    buttons_ = static_cast<uint8_t>(buttons_ & ~bit);
    return HardwareEvent::mouseButtons(buttons_);
  }

  // One step: the modifiers go down in the order written, the key goes down
  // and up, the modifiers come up in reverse. A character that needs Shift
  // gets the left Shift unless a Shift is held already.
  void addKey(Key key, const std::vector<uint8_t>& held) {
    std::vector<uint8_t> down = held;
    bool shifted = false;
    for (uint8_t h : held) shifted = shifted || h == kLeftShift || h == kRightShift;
    if (key.needsShift && !shifted) down.push_back(kLeftShift);
    ScriptStep step;
    for (uint8_t m : down) step.events.push_back(HardwareEvent::scan(m));
    step.events.push_back(HardwareEvent::scan(key.scan));
    step.events.push_back(HardwareEvent::scan(static_cast<uint8_t>(key.scan | kBreakBit)));
    for (auto m = down.rbegin(); m != down.rend(); ++m) step.events.push_back(HardwareEvent::scan(static_cast<uint8_t>(*m | kBreakBit)));
    steps_.push_back(std::move(step));
  }

  std::string_view text_;
  size_t tokenStart_ = 0;
  int tokenNumber_ = 0;
  uint8_t buttons_ = 0;  // the mouse buttons the script holds down
  KeyScript steps_;
};

}  // namespace

std::string parseKeyScript(std::string_view text, KeyScript& steps) {
  steps.clear();
  return Parser(text).run(steps);
}

}  // namespace pc
