/*
 * Turns a wanted pen into the escape sequences that take the terminal there from the pen it has.
 * The change is first gathered as plain capability strings, renditions before colours, then cut
 * into pieces and copied out through a joiner, which holds back SGR parameters until another kind
 * of piece or the end comes. The pen passed in is updated to what was really sent, so the next
 * change has to start from it.
 */
#include "host/paint/pen_change.hpp"

#include <string_view>

namespace host {

namespace {

constexpr char kEscape = '\033';

struct Piece {
  std::string_view text;
  bool rendition = false;       // a plain SGR sequence: CSI, digits and semicolons, m
  std::string_view parameters;  // its parameters; none given means 0
};

bool isParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }

// One escape sequence, or one other byte, from `at`.
Piece pieceAt(std::string_view s, size_t& at) {
  size_t begin = at;
  Piece p;
  // An escape that ends the string introduces nothing and passes as a single byte, like text.
  if (s[at] != kEscape || at + 1 >= s.size()) {
    p.text = s.substr(at++, 1);
    return p;
  }
  if (s[at + 1] != '[') {
    at += 1;
    while (at < s.size() && isIntermediate(s[at])) ++at;
    if (at < s.size()) ++at;  // the final byte
    p.text = s.substr(begin, at - begin);
    return p;
  }
  at += 2;
  size_t parametersBegin = at;
  while (at < s.size() && isParameter(s[at])) ++at;
  size_t parametersEnd = at;
  bool intermediates = false;
  while (at < s.size() && isIntermediate(s[at])) {
    intermediates = true;
    ++at;
  }
  // A sequence cut off by the end of the string gets '\0' here, so it is no rendition and is
  // copied as it stands.
  char final = at < s.size() ? s[at] : '\0';
  if (at < s.size()) ++at;
  p.text = s.substr(begin, at - begin);
  p.parameters = s.substr(parametersBegin, parametersEnd - parametersBegin);
  // A private marker such as '?' or a colon fails this test, since such parameters may not mean
  // the same once joined with others.
  p.rendition = final == 'm' && !intermediates && p.parameters.find_first_not_of("0123456789;") == std::string::npos;
  return p;
}

// Neighbouring SGR sequences gathered while they come, written as one.
class JoinedRun {
 public:
  explicit JoinedRun(std::string& out) : out_(out) {}
  void add(const Piece& p) {
    if (count_ > 0) parameters_ += ';';
    // An empty list has to be spelt out once joined: "\E[m" and "\E[1m" give "\E[0;1m", while
    // "\E[m" alone is copied unchanged.
    parameters_ += p.parameters.empty() ? std::string_view("0") : p.parameters;
    single_ = p.text;
    ++count_;
  }
  void end() {
    if (count_ == 1) out_ += single_;
    if (count_ > 1) {
      out_ += "\033[";
      out_ += parameters_;
      out_ += 'm';
    }
    count_ = 0;
    parameters_.clear();
  }

 private:
  std::string& out_;
  std::string parameters_;
  std::string_view single_;
  int count_ = 0;
};

void appendJoined(std::string_view sequences, std::string& out) {
  JoinedRun run(out);
  size_t at = 0;
  while (at < sequences.size()) {
    Piece p = pieceAt(sequences, at);
    if (p.rendition) {
      run.add(p);
      continue;
    }
    // What was gathered goes out first, or this piece would overtake the pen set before it.
    run.end();
    out += p.text;
  }
  run.end();
}

// Whether each of these renditions has a sequence that turns it off alone;
// where one has not, only sgr0 takes them off.
bool offOneByOne(const TerminalCapabilities& caps, uint8_t renditions) {
  for (size_t i = 0; i < kRenditionCount; ++i)
    if ((renditions & renditionKinds()[i].rendition) && caps.renditions[i].off.empty()) return false;
  return true;
}

void turnOn(const TerminalCapabilities& caps, uint8_t renditions, std::string& s) {
  for (size_t i = 0; i < kRenditionCount; ++i)
    if (renditions & renditionKinds()[i].rendition) s += caps.renditions[i].on;
}

void turnOff(const TerminalCapabilities& caps, uint8_t renditions, std::string& s) {
  for (size_t i = 0; i < kRenditionCount; ++i)
    if (renditions & renditionKinds()[i].rendition) s += caps.renditions[i].off;
}

}  // namespace

std::string joinedRenditions(const std::string& sequences) {
  std::string out;
  appendJoined(sequences, out);
  return out;
}

void appendPenChange(const TerminalCapabilities& caps, std::optional<Pen>& now, const Pen& wanted,
                     bool foregroundSeen, std::string& out) {
  Pen target = wanted;
  if (!foregroundSeen && now) {
    target.foreground = now->foreground;
    target.renditions = static_cast<uint8_t>((target.renditions & ~kBold) | (now->renditions & kBold));
  }
  // A blank that differed only in foreground or boldness is equal by now and costs nothing.
  if (now && *now == target) return;
  std::string s;
  Pen from = now.value_or(Pen{});
  uint8_t dropped = static_cast<uint8_t>(from.renditions & ~target.renditions);
  // A negative colour is the terminal's own, which is reached here only through the reset.
  bool toOwnColour = (target.foreground < 0 && from.foreground >= 0) || (target.background < 0 && from.background >= 0);
  // From bold and underline (5) to underline (4), 1 is dropped; bold has no off sequence, so all
  // is reset and underline and the colours are sent again.
  if (!now || toOwnColour || !offOneByOne(caps, dropped)) {
    s += caps.resetRendition;
    from = Pen{};
    // The reset took the foreground and boldness in use away, and a blank needs neither, so they
    // are not sent again.
    if (!foregroundSeen) {
      target.foreground = -1;
      target.renditions &= static_cast<uint8_t>(~kBold);
    }
  } else {
    turnOff(caps, dropped, s);
    from.renditions &= static_cast<uint8_t>(~dropped);
  }
  turnOn(caps, static_cast<uint8_t>(target.renditions & ~from.renditions), s);
  if (target.foreground >= 0 && target.foreground != from.foreground) s += expand(caps.foreground, target.foreground);
  if (target.background >= 0 && target.background != from.background) s += expand(caps.background, target.background);
  now = target;
  appendJoined(s, out);
}

}  // namespace host
