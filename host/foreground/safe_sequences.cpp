#include "host/foreground/safe_sequences.hpp"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <utility>

namespace foreground {

namespace {

constexpr unsigned char kEscape = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;
constexpr unsigned char kC1Lead = 0xC2;  // the first byte of U+0080-U+00BF

bool StartsString(unsigned char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }

// ESC [ then parameters (digits, ';' and ':') alone, and the final b; the
// controls among them (which libvterm acts on as they come) and
// intermediates before the '[' do not count.
bool IsRepeat(const std::string& sequence) {
  size_t open = sequence.find('[');
  if (open == std::string::npos || sequence.back() != 'b') return false;
  for (size_t i = open + 1; i + 1 < sequence.size(); ++i) {
    auto c = static_cast<unsigned char>(sequence[i]);
    bool parameter = (c >= '0' && c <= '9') || c == ';' || c == ':';
    if (!parameter && c >= 0x20 && c != 0x7F) return false;
  }
  return true;
}

// A REP's count: its first parameter, 1 when it is 0 or not given, and at
// most the cells of the largest screen (a REP cannot fill more).
size_t RepeatCount(const std::string& sequence) {
  constexpr size_t kMostCells = 2 * 400 * 120;
  size_t count = 0;
  for (size_t i = sequence.find('[') + 1; i < sequence.size(); ++i) {
    char c = sequence[i];
    if (c == ';' || c == ':' || c == 'b') break;
    if (c >= '0' && c <= '9') count = std::min(kMostCells, count * 10 + static_cast<size_t>(c - '0'));
  }
  return count == 0 ? 1 : count;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// What goes on of a sequence cut short or left out: the controls in it,
// which libvterm carries out as they come. The rest, passed, would run on
// into the bytes after the next sequence if that one were left out.
std::string ControlsIn(const std::string& sequence) {
  std::string controls;
  for (size_t i = 1; i < sequence.size(); ++i)
    if (static_cast<unsigned char>(sequence[i]) < 0x20) controls.push_back(sequence[i]);
  return controls;
}

// The cells a glyph takes as the C library's UTF-8 locale has it: 0 for a
// combining or other zero-width character (libvterm's table is an older
// one of the same).
int CellsOf(uint32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return 1;
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return glyph >= 0xA0 && glyph < 0x300 ? 1 : 0;
  locale_t before = uselocale(utf8);
  int cells = wcwidth(static_cast<wchar_t>(glyph));
  uselocale(before);
  return cells;
}

}  // namespace

std::string SafeSequences::pass(const char* bytes, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) take(static_cast<unsigned char>(bytes[i]), out);
  return out;
}

void SafeSequences::take(unsigned char c, std::string& out) {
  switch (state_) {
    case State::Ground:
      return ground(c, out);
    case State::Escape:
      return escape(c, out);
    case State::Csi:
      return csi(c, out);
    case State::String:
      if (c == kEscape) return begin(State::Escape, false);
      out.push_back(static_cast<char>(c));
      if (c == kBell) state_ = State::Ground;
      return;
  }
}

// A sequence begins: its bytes are held until it is known.
void SafeSequences::begin(State state, bool repeatable) {
  state_ = state;
  repeatable_ = repeatable;
  glyphBehind_ = false;
  toCome_ = 0;
  arguments_ = 1;
  held_ = "\033";
}

// ESC, its intermediates held with it.
void SafeSequences::escape(unsigned char c, std::string& out) {
  if (c == '[') {  // libvterm begins a CSI after intermediates too
    held_.push_back('[');
    state_ = State::Csi;
    return;
  }
  if (c == kEscape) return begin(State::Escape, false);
  if (c == kCancel || c == kSubstitute) {
    out.push_back(static_cast<char>(c));
    held_.clear();
    state_ = State::Ground;
    return;
  }
  if (c < 0x20) {
    out.push_back(static_cast<char>(c));  // carried out, the sequence going on
    return;
  }
  if ((c >= 0x20 && c <= 0x2F) || c >= 0x7F) {
    held_.push_back(static_cast<char>(c));  // an intermediate, or a byte no final
    return;
  }
  bool string = StartsString(c);
  out += held_;
  out.push_back(static_cast<char>(c));
  held_.clear();
  state_ = string ? State::String : State::Ground;
}

void SafeSequences::ground(unsigned char c, std::string& out) {
  bool leadHeld = std::exchange(c1LeadHeld_, false);
  if (c == kEscape) return begin(State::Escape, glyphBehind_ && CellsOf(lastGlyph_) > 0);
  if (c == kC1Lead) {
    c1LeadHeld_ = true;
    glyphBehind_ = false;
    return;
  }
  if (leadHeld) {
    // U+0080-U+009F is left out with its lead, and so is a lead alone.
    if (c >= 0xA0 && c <= 0xBF) out += {static_cast<char>(kC1Lead), static_cast<char>(c)};
    glyphBehind_ = c >= 0xA0 && c <= 0xBF;
    lastGlyph_ = 0x80u | (c & 0x3Fu);
    if ((c & 0xC0) == 0x80) return;
  }
  out.push_back(static_cast<char>(c));
  if (toCome_ > 0 && (c & 0xC0) == 0x80) {
    partial_ = partial_ << 6 | (c & 0x3F);
    glyphBehind_ = --toCome_ == 0;
    lastGlyph_ = partial_;
    return;
  }
  glyphBehind_ = c >= 0x20 && c <= 0x7E;
  lastGlyph_ = c;
  toCome_ = c >= 0xC3 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
  partial_ = c & (0x3Fu >> toCome_);
}

// CSI: held to its final byte; left out when libvterm would fault on it.
void SafeSequences::csi(unsigned char c, std::string& out) {
  if (c == kEscape) {
    out += ControlsIn(held_);
    return begin(State::Escape, false);
  }
  if (c == kCancel || c == kSubstitute) {
    out += ControlsIn(held_);
    out.push_back(static_cast<char>(c));
    held_.clear();
    state_ = State::Ground;
    return;
  }
  if (c == ';' || c == ':') ++arguments_;
  if (held_.size() <= kLongestHeld) held_.push_back(static_cast<char>(c));
  if (c < 0x40 || c > 0x7E) return;
  bool repeat = IsRepeat(held_);
  bool loops = !repeatable_ && repeat;
  bool taken = held_.size() <= kLongestHeld && arguments_ <= kMostArguments && !loops;
  if (taken && repeat && CellsOf(lastGlyph_) > 1) {
    // A wide glyph repeated past the line's end faults libvterm: it is
    // written out as often instead, as the terminal repeats it.
    out += ControlsIn(held_);
    for (size_t n = RepeatCount(held_); n > 0; --n) AppendUtf8(out, lastGlyph_);
  } else {
    out += taken ? held_ : ControlsIn(held_);
  }
  held_.clear();
  state_ = State::Ground;
}

}  // namespace foreground
