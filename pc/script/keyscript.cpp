#include "pc/script/keyscript.hpp"

#include <algorithm>
#include <optional>
#include <sstream>

#include "pc/keyboard/keys.hpp"

namespace pc {

namespace {

constexpr int kLastRow = 50;
constexpr int kLastColumn = 80;
constexpr int kMostTicks = 65535;

struct Key {
  uint8_t scan = 0;
  bool needsShift = false;
};

// The key that types a character, with Shift where the US keyboard needs it.
std::optional<Key> characterKey(char c) {
  const keys::KeyRow* k = keys::rowTyping(c);
  if (!k) return std::nullopt;
  return Key{k->scanCode, k->character != c};
}

}  // namespace

std::string keyScriptVocabulary() {
  std::string names;
  for (const keys::KeyRow& k : keys::kKeyRows) {
    if (k.scriptName.empty()) continue;
    std::string_view name = k.scriptName;
    bool functionKey = name.size() > 1 && name[0] == 'F' && name[1] >= '0' && name[1] <= '9';
    if (!functionKey) names += " " + std::string(name);
  }
  return "keys are one character, \"text\"," + names + " F1-F12" +
         ", with C- S- RS- A- before a key; actions click:R,C rclick:R,C down:R,C move:R,C up:R,C tick:N";
}

namespace {

std::optional<Key> namedKey(std::string_view name) {
  const keys::KeyRow* k = keys::rowNamed(name);
  if (!k) return std::nullopt;
  return Key{k->scanCode, false};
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

}  // namespace

// The grammar, read character by character from the stream's buffer.
class KeyScriptReader::Parser {
 public:
  explicit Parser(std::istream& text) : text_(*text.rdbuf()) {}

  bool next(ScriptStep& step) {
    if (given_ == made_.size()) readSteps();
    if (given_ == made_.size()) return false;
    step = std::move(made_[given_++]);
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  static constexpr int kEnd = std::char_traits<char>::eof();
  // Of a longer token only this much is kept: every name, action and number
  // is shorter, and a message shows 40 characters of it.
  static constexpr size_t kTokenKept = 64;

  int peek() { return text_.sgetc(); }
  // The next character, kept as part of the token.
  int take() {
    int c = text_.sbumpc();
    if (c == kEnd) return c;
    ++position_;
    ++tokenLength_;
    if (token_.size() < kTokenKept) token_ += static_cast<char>(c);
    return c;
  }
  void skipBlanks() {
    while (peek() != kEnd && isBlank(static_cast<char>(peek()))) {
      text_.sbumpc();
      ++position_;
    }
  }
  void startToken() {
    tokenStart_ = position_;
    ++tokenNumber_;
    token_.clear();
    tokenLength_ = 0;
  }

  // Names the token as read so far (of a long one its first characters,
  // which is all a message shows) and drops the steps it made.
  void fail(const std::string& why) {
    error_ = "key script: token " + std::to_string(tokenNumber_) + " at character " + std::to_string(tokenStart_ + 1) +
             " '" + shown(token_) + "': " + why;
    made_.clear();
  }

  // Reads on until some steps are made: those of a word, or of one character
  // of text. None are made at the end of the script or at a fault.
  void readSteps() {
    made_.clear();
    given_ = 0;
    while (made_.empty() && error_.empty()) {
      if (inText_) {
        textCharacter();
        continue;
      }
      skipBlanks();
      if (peek() == kEnd) return;
      startToken();
      if (peek() == '"') {
        take();
        inText_ = true;
        typed_ = 0;
      } else {
        parseWord();
      }
    }
  }

  // One character of "text", or its closing double quote. \" and \\ stand
  // for themselves.
  void textCharacter() {
    int c = take();
    if (c == '"') return closeText();
    bool escaped = c == '\\';
    if (escaped) c = take();
    if (c == kEnd) return fail("text without its closing double quote");
    if (escaped && c != '"' && c != '\\') return fail("in text only \\\" and \\\\ may follow a backslash");
    if (!escaped && !isPrintable(static_cast<char>(c)))
      return fail("text holds a character that is not printable (write keys such as Tab as names)");
    ++typed_;
    addKey(*characterKey(static_cast<char>(c)), {});
  }

  // After the closing double quote a blank or the end must follow, and the
  // text must have typed something.
  void closeText() {
    inText_ = false;
    if (peek() != kEnd && !isBlank(static_cast<char>(peek()))) {
      while (peek() != kEnd && !isBlank(static_cast<char>(peek()))) take();
      fail("text must be followed by a blank");
    } else if (typed_ == 0) {
      fail("empty text types nothing");
    }
  }

  // A key with its prefixes, a pointer action or tick:N.
  void parseWord() {
    bool colonPastKept = false;  // a colon beyond the characters kept
    while (peek() != kEnd && !isBlank(static_cast<char>(peek()))) {
      if (take() == ':' && tokenLength_ > kTokenKept) colonPastKept = true;
    }
    std::string_view rest = token_;

    std::vector<uint8_t> held;
    for (bool found = true; found;) {
      found = false;
      for (const keys::KeyRow* m : keys::kModifierRows) {
        std::string_view prefix = m->scriptPrefix;
        if (rest.size() <= prefix.size() || rest.substr(0, prefix.size()) != prefix) continue;
        for (uint8_t h : held) {
          if (h == m->scanCode) return fail("prefix " + std::string(prefix) + " given twice");
        }
        held.push_back(m->scanCode);
        rest.remove_prefix(prefix.size());
        found = true;
      }
    }

    if (rest.size() == 1) {
      std::optional<Key> key = characterKey(rest[0]);
      if (!key) return fail("not a character of the keyboard");
      return addKey(*key, held);
    }
    if (std::optional<Key> key = namedKey(rest)) return addKey(*key, held);
    for (const keys::KeyRow* m : keys::kModifierRows) {
      if (rest == m->scriptPrefix) return fail("prefix " + std::string(m->scriptPrefix) + " without a key after it");
    }
    size_t colon = rest.find(':');
    // A colon past the kept characters ends an action name longer than any.
    if (colon == std::string_view::npos && colonPastKept) colon = rest.size();
    if (colon == std::string_view::npos) return fail("unknown key name");
    if (!held.empty()) return fail("prefixes go only before a key");
    parseAction(rest.substr(0, colon), rest.substr(std::min(colon + 1, rest.size())));
  }

  void parseAction(std::string_view action, std::string_view argument) {
    if (action == "tick") {
      std::optional<int> n = number(argument, 1, kMostTicks);
      if (!n) return fail("tick:N needs a number of ticks from 1 to " + std::to_string(kMostTicks));
      made_.push_back(ScriptStep{{}, *n});
      return;
    }
    if (action != "click" && action != "rclick" && action != "down" && action != "move" && action != "up")
      return fail("unknown action (click, rclick, down, move, up, tick)");
    size_t comma = argument.find(',');
    std::optional<int> row = number(argument.substr(0, comma), 1, kLastRow);
    std::optional<int> column =
        comma == std::string_view::npos ? std::nullopt : number(argument.substr(comma + 1), 1, kLastColumn);
    if (!row || !column)
      return fail(std::string(action) + ":R,C needs a row from 1 to " + std::to_string(kLastRow) +
                  " and a column from 1 to " + std::to_string(kLastColumn));
    HardwareEvent at = HardwareEvent::mouseAt(static_cast<int16_t>((*column - 1) * 8), static_cast<int16_t>((*row - 1) * 8));
    if (action == "click" || action == "rclick") {
      uint8_t button = action == "click" ? 1 : 2;
      made_.push_back(ScriptStep{{at, buttonsWith(button)}, 0});
      made_.push_back(ScriptStep{{buttonsWithout(button)}, 0});
    } else if (action == "down") {
      made_.push_back(ScriptStep{{at, buttonsWith(1)}, 0});
    } else if (action == "up") {
      made_.push_back(ScriptStep{{at, buttonsWithout(1)}, 0});
    } else {
      made_.push_back(ScriptStep{{at}, 0});
    }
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
  // and up (a grey key's codes each after the grey prefix, as a terminal's
  // arrows and editing keys are), the modifiers come up in reverse. A character that needs Shift
  // gets the left Shift unless a Shift is held already.
  void addKey(Key key, const std::vector<uint8_t>& held) {
    std::vector<uint8_t> down = held;
    bool shifted = false;
    for (uint8_t h : held) shifted = shifted || h == keys::kLeftShift || h == keys::kRightShift;
    if (key.needsShift && !shifted) down.push_back(keys::kLeftShift);
    ScriptStep step;
    step.events.reserve(4 + 2 * down.size());
    for (uint8_t m : down) step.events.push_back(HardwareEvent::scan(m));
    bool grey = keys::isGreyScanCode(key.scan);
    for (uint8_t code : {key.scan, static_cast<uint8_t>(key.scan | keys::kBreak)}) {
      if (grey) step.events.push_back(HardwareEvent::scan(keys::kGreyPrefix));
      step.events.push_back(HardwareEvent::scan(code));
    }
    for (auto m = down.rbegin(); m != down.rend(); ++m)
      step.events.push_back(HardwareEvent::scan(static_cast<uint8_t>(*m | keys::kBreak)));
    made_.push_back(std::move(step));
  }

  std::streambuf& text_;
  uint64_t position_ = 0;     // characters read so far
  uint64_t tokenStart_ = 0;
  uint64_t tokenNumber_ = 0;
  std::string token_;         // its first kTokenKept characters
  uint64_t tokenLength_ = 0;  // its characters read so far
  bool inText_ = false;       // within "text"
  uint64_t typed_ = 0;        // characters of the text so far
  uint8_t buttons_ = 0;       // the mouse buttons the script holds down
  std::vector<ScriptStep> made_;  // the steps of the token just read (a click makes two)
  size_t given_ = 0;              // of them, those given out
  std::string error_;
};

KeyScriptReader::KeyScriptReader(std::istream& text) : parser_(std::make_unique<Parser>(text)) {}
KeyScriptReader::~KeyScriptReader() = default;
bool KeyScriptReader::next(ScriptStep& step) { return parser_->next(step); }
const std::string& KeyScriptReader::error() const { return parser_->error(); }

std::string checkKeyScript(std::istream& text) {
  KeyScriptReader reader(text);
  ScriptStep step;
  while (reader.next(step)) {
  }
  return reader.error();
}

std::string parseKeyScript(std::string_view text, KeyScript& steps) {
  steps.clear();
  std::istringstream in{std::string(text)};
  KeyScriptReader reader(in);
  for (ScriptStep step; reader.next(step);) steps.push_back(std::move(step));
  if (!reader.error().empty()) steps.clear();
  return reader.error();
}

}  // namespace pc
