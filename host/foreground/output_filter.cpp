#include "host/foreground/output_filter.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace foreground {

namespace {

constexpr unsigned char kEscape = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;
constexpr unsigned char kEnquiry = 0x05, kShiftOut = 0x0E, kShiftIn = 0x0F, kDelete = 0x7F;

bool Plain(unsigned char c) { return c >= 0x20 && c != kDelete; }
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// DEC private modes that change what the terminal sends, not what it shows:
// cursor and keypad keys, mouse reports and their encodings, focus
// reports, alternate scrolling, meta and Alt keys, bracketed paste.
constexpr std::array kInputModes{1, 9, 66, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                 1015, 1016, 1034, 1035, 1036, 1037, 1039, 2004};
constexpr std::array kScreenSwitches{47, 1047, 1049};
// The DEC private modes passed on, all given back (child_repaint.hpp):
// reverse screen, origin, wrapping, cursor visibility, the cursor saved.
constexpr std::array kPassedModes{5, 6, 7, 25, 1048};

template <size_t N>
bool OneOf(const std::array<int, N>& set, int value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

struct Csi {
  char marker = 0;  // < = > ?
  std::vector<int> params;
  std::string intermediates;
  char final = 0;
  int param(size_t i, int otherwise) const { return i < params.size() && params[i] > 0 ? params[i] : otherwise; }
};

// ESC [ marker? params intermediates final
Csi ParseCsi(const std::string& s) {
  Csi csi;
  size_t at = 2;
  if (at < s.size() && std::string_view("<=>?").find(s[at]) != std::string_view::npos) csi.marker = s[at++];
  int value = 0;
  bool any = false;
  bool sub = false;  // in a sub-parameter: only the first value counts here
  for (; at + 1 < s.size(); ++at) {
    char c = s[at];
    if (c >= '0' && c <= '9') {
      if (!sub) value = std::min(value * 10 + (c - '0'), 100000);
      any = true;
    } else if (c == ';') {
      csi.params.push_back(any ? value : 0);
      value = 0;
      any = false;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.intermediates += c;
    }
  }
  if (any || !csi.params.empty()) csi.params.push_back(any ? value : 0);
  csi.final = s.back();
  return csi;
}

}  // namespace

// The region from its first and last row (1-based) as libvterm takes it:
// within the screen, and the whole screen when it holds no row.
void OutputFilter::scrollingRegion(int top, int bottom) {
  top = std::min(top - 1, rows_);
  bottom = std::min(bottom, rows_);
  if (bottom <= top || (top == 0 && bottom == rows_)) {
    modes_.top = 0;
    modes_.bottom = -1;
  } else {
    modes_.top = top;
    modes_.bottom = bottom - 1;
  }
}

FilteredOutput OutputFilter::filter(const char* bytes, size_t size) {
  FilteredOutput out;
  out.passed.reserve(size);
  out.passed = std::exchange(heldGlyph_, {});
  size_t at = 0;
  while (at < size) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (state_ == State::Ground && Plain(c)) {
      size_t end = at;
      while (end < size && Plain(static_cast<unsigned char>(bytes[end]))) ++end;
      ground(bytes, at, end, out);
      at = end;
      continue;
    }
    ++at;
    switch (state_) {
      case State::Ground:
        if (c == kEscape) {
          state_ = State::Escape;
          sequence_.assign(1, static_cast<char>(c));
        } else {
          control(c, out);
        }
        break;
      case State::Escape:
      case State::EscapeIntermediate:
      case State::Csi:
        if (c == kEscape) {
          // An unfinished sequence, which the terminal would drop as well:
          // not passed, as what follows may be kept from the terminal and
          // leave the escape before the bytes after it.
          sequence_.assign(1, static_cast<char>(c));
          state_ = State::Escape;
        } else if (c == kCancel || c == kSubstitute) {
          pass(out);
          out.passed += static_cast<char>(c);
          state_ = State::Ground;
        } else if (c < 0x20) {
          control(c, out);  // carried out in the middle of the sequence
        } else if (c >= kDelete) {
          // No part of a sequence: left out, as the model ignores it too.
        } else if (state_ == State::Csi) {
          sequence_ += static_cast<char>(c);
          if (c >= 0x40 && c <= 0x7E) {
            state_ = State::Ground;
            csiFinal(at, out);
          } else if (sequence_.size() > kLongestSequence) {
            state_ = State::Ground;  // nothing a terminal would take: left out
          }
        } else if (state_ == State::Escape && c == '[') {
          sequence_ += static_cast<char>(c);
          state_ = State::Csi;
        } else if (state_ == State::Escape && c == ']') {
          sequence_ += static_cast<char>(c);
          state_ = State::Osc;
          discarding_ = false;
        } else if (state_ == State::Escape && (c == 'P' || c == 'X' || c == '^' || c == '_')) {
          state_ = State::String;  // DCS, SOS, PM, APC: left out
          discarding_ = true;
        } else if (c >= 0x20 && c <= 0x2F) {
          sequence_ += static_cast<char>(c);
          state_ = State::EscapeIntermediate;
        } else {
          state_ = State::Ground;
          escapeFinal(c, at, out);
        }
        break;
      case State::Osc:
      case State::String:
        if (c == kEscape) {
          state_ = state_ == State::Osc ? State::OscEscape : State::StringEscape;
        } else if (c == kBell) {
          if (state_ == State::Osc) {
            sequence_ += static_cast<char>(c);
            oscEnd(out);
          }
          state_ = State::Ground;
        } else if (c == kCancel || c == kSubstitute) {
          state_ = State::Ground;
        } else if (!discarding_) {
          sequence_ += static_cast<char>(c);
          if (sequence_.size() > kLongestSequence) discarding_ = true;
        }
        break;
      case State::OscEscape:
      case State::StringEscape: {
        bool osc = state_ == State::OscEscape;
        state_ = State::Ground;
        if (osc) {
          sequence_ += "\033\\";
          oscEnd(out);
        }
        if (c != '\\') --at;  // the escape began a new sequence: this byte is its next
        if (c != '\\') {
          state_ = State::Escape;
          sequence_.assign(1, static_cast<char>(kEscape));
        }
        break;
      }
    }
  }
  return out;
}

// A run of plain bytes, [begin, end) of the slice: passed as it is; its
// last glyph may leave a wrap pending.
void OutputFilter::ground(const char* bytes, size_t begin, size_t end, FilteredOutput& out) {
  out.passed.append(bytes + begin, end - begin);
  size_t last = end;
  while (last > begin && Continuation(static_cast<unsigned char>(bytes[last - 1]))) --last;
  if (last == begin) {
    // Only the rest of a glyph begun in the last slice.
    if (glyphGoesOn_) {
      out.wrap = WrapChange::Printed;
      out.lastPrint = begin;
    }
    glyphGoesOn_ = false;
    return;
  }
  size_t lead = last - 1;
  glyphGoesOn_ = end - lead < Utf8Length(static_cast<unsigned char>(bytes[lead]));
  if (!glyphGoesOn_) {
    out.wrap = WrapChange::Printed;
    out.lastPrint = lead;
    return;
  }
  // The start of a glyph waits for its rest: a repaint that came between
  // would break it in the terminal. The glyph before it, if any, is the
  // last one printed.
  heldGlyph_.assign(bytes + lead, end - lead);
  out.passed.resize(out.passed.size() - heldGlyph_.size());
  size_t before = lead;
  while (before > begin && Continuation(static_cast<unsigned char>(bytes[before - 1]))) --before;
  if (before > begin) {
    out.wrap = WrapChange::Printed;
    out.lastPrint = before - 1;
  }
}

void OutputFilter::control(unsigned char c, FilteredOutput& out) {
  if (c == kEnquiry) return;  // asks for an answerback
  out.passed += static_cast<char>(c);
  if (c == kShiftOut) modes_.shiftedOut = true;
  if (c == kShiftIn) modes_.shiftedOut = false;
  if (c >= 0x08 && c <= 0x0D) cancelWrap(out);  // BS HT LF VT FF CR move the cursor
}

void OutputFilter::escapeFinal(unsigned char final, size_t end, FilteredOutput& out) {
  sequence_ += static_cast<char>(final);
  char intermediate = sequence_.size() > 2 ? sequence_[1] : 0;
  if (intermediate == '(' || intermediate == ')') {
    (intermediate == '(' ? modes_.g0 : modes_.g1) = static_cast<char>(final);
    pass(out);
    return;
  }
  if (intermediate == ' ' && final == 'G') return;  // 8-bit answers: the host reads 7-bit ones
  if (intermediate != 0) {
    pass(out);
    if (intermediate == '#') cancelWrap(out);  // DECALN fills the screen
    return;
  }
  switch (final) {
    case 'c':  // a full reset: the model's, and the terminal repainted from it
      if (modes_.cursorStyle != 0) out.passed += "\033[0 q";
      modes_ = TerminalModes{};
      out.repaints.push_back({end, out.passed.size(), modes_});
      cancelWrap(out);
      return;
    case '=':
    case '>':  // keypad modes
    case 'Z':  // identify
      return;
    case '7':
      saveCursor();
      pass(out);
      return;
    case '8':
      restoreCursor(out);
      pass(out);
      return;
    case 'N':
    case 'O':
      pass(out);
      return;
    default:
      pass(out);
      cancelWrap(out);
  }
}

void OutputFilter::csiFinal(size_t end, FilteredOutput& out) {
  Csi csi = ParseCsi(sequence_);
  bool plain = csi.marker == 0 && csi.intermediates.empty();
  switch (csi.final) {
    case 'm':
      if (plain) pass(out);  // a private marker: key modifier reporting
      return;
    case 'h':
    case 'l':
      if (csi.marker == '?') {
        privateModes(csi.params, csi.final == 'h', end, out);
      } else if (csi.marker == 0) {
        ansiModes(csi.params, csi.final == 'h', out);
      }
      return;
    case 'r':
      if (csi.marker != 0) return;  // restores private modes
      pass(out);
      if (csi.intermediates.empty()) {
        scrollingRegion(csi.param(0, 1), csi.param(1, rows_));
        cancelWrap(out);
      }
      return;
    case 's':
      if (csi.marker == 0) {
        saveCursor();
        pass(out);
      }
      return;
    case 'u':
      if (plain) {
        restoreCursor(out);
        pass(out);
      }
      return;
    case 'c':
    case 'n':
      return;  // device attributes and status reports: the model answers
    case 'x':
      if (csi.intermediates.empty()) return;
      break;
    case 'p':
      if (csi.intermediates == "$" || csi.marker != 0) return;  // mode requests
      if (csi.intermediates == "!") softReset();
      break;
    case 't': {
      int op = csi.param(0, 0);
      if (plain && (op == 22 || op == 23)) pass(out);  // the title saved and restored
      return;  // reports and window changes
    }
    case 'q':
      if (csi.marker != 0) return;  // asks the version
      if (csi.intermediates == " ") modes_.cursorStyle = csi.param(0, 0);
      pass(out);
      return;
    case 'y':
    case 'w':
      if (!csi.intermediates.empty()) return;  // checksum and presentation reports
      break;
    case 'J':
    case 'K':
      break;
    default:
      if (csi.marker != 0) return;
  }
  pass(out);
  cancelWrap(out);
}

// What saving the cursor keeps beside its position and pen: the character
// sets and origin mode. (A pending wrap is taken as cancelled by the
// restore, which moves the cursor.)
void OutputFilter::saveCursor() { saved_ = modes_; }

void OutputFilter::restoreCursor(FilteredOutput& out) {
  modes_.g0 = saved_.g0;
  modes_.g1 = saved_.g1;
  modes_.shiftedOut = saved_.shiftedOut;
  modes_.origin = saved_.origin;
  cancelWrap(out);
}

// What a soft reset leaves: the screen's colours, the new line mode and
// the cursor's style.
void OutputFilter::softReset() {
  TerminalModes reset;
  reset.reverseScreen = modes_.reverseScreen;
  reset.newline = modes_.newline;
  reset.cursorStyle = modes_.cursorStyle;
  modes_ = reset;
}

// ANSI modes: insertion and new line pass; the keyboard locked (KAM) and
// local echo (SRM) never do.
void OutputFilter::ansiModes(const std::vector<int>& params, bool set, FilteredOutput& out) {
  std::string kept;
  for (int p : params) {
    if (p == 4) modes_.insert = set;
    else if (p == 20) modes_.newline = set;
    else continue;
    kept += (kept.empty() ? "" : ";") + std::to_string(p);
  }
  if (!kept.empty()) out.passed += "\033[" + kept + (set ? "h" : "l");
}

void OutputFilter::privateModes(const std::vector<int>& params, bool set, size_t end, FilteredOutput& out) {
  std::string kept;
  bool switched = false;
  for (int p : params) {
    if (OneOf(kInputModes, p)) continue;
    if (OneOf(kScreenSwitches, p)) {
      switched = true;
      continue;
    }
    if (p == 6) {
      modes_.origin = set;
      cancelWrap(out);  // the cursor goes home
    }
    if (!OneOf(kPassedModes, p)) continue;
    if (p == 5) modes_.reverseScreen = set;
    if (p == 7) modes_.autowrap = set;
    if (p == 1048 && set) saveCursor();
    if (p == 1048 && !set) restoreCursor(out);
    kept += (kept.empty() ? "" : ";") + std::to_string(p);
  }
  if (!kept.empty()) out.passed += "\033[?" + kept + (set ? "h" : "l");
  if (switched) {
    out.repaints.push_back({end, out.passed.size(), modes_});
    cancelWrap(out);
  }
}

// Passed on unless it asks for something (a colour, the clipboard: a "?" as
// one of its fields) or grew too long.
void OutputFilter::oscEnd(FilteredOutput& out) {
  if (discarding_) return;
  std::string_view payload(sequence_);
  payload.remove_prefix(2);
  size_t at = 0;
  for (;;) {
    size_t semi = payload.find(';', at);
    std::string_view field = payload.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at);
    if (field == "?" || field.starts_with("?\033") || field.starts_with("?\a")) return;
    if (semi == std::string_view::npos) break;
    at = semi + 1;
  }
  pass(out);
}

}  // namespace foreground
