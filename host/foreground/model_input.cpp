#include "host/foreground/model_input.hpp"

namespace foreground {

namespace {

constexpr char kEscape = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A, kNull = 0x00;

// The byte after ESC that begins DCS, SOS, PM or APC.
bool StringOpener(char c) { return c == 'P' || c == 'X' || c == '^' || c == '_'; }
bool Intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }

// libvterm 0.1.4 writes past its arguments' array after 16 of them.
constexpr int kMostArguments = 16;

}  // namespace

std::string ModelInput::without(const char* bytes, size_t size) {
  std::string out;
  out.reserve(size + 1);
  for (size_t at = 0; at < size; ++at) {
    char c = bytes[at];
    switch (state_) {
      case State::Ground:
        if (c == kEscape) {
          state_ = State::Escape;
          escape_.assign(1, c);
        } else {
          out += c;
        }
        break;
      case State::Escape:
        escape(c, out);
        break;
      case State::Csi:
        controlSequence(c, out);
        break;
      case State::String:
        if (c == kEscape) state_ = State::StringEscape;
        else if (c == kBell || c == kCancel || c == kSubstitute) state_ = State::Ground;
        break;
      case State::StringEscape:
        if (c == '\\') {
          state_ = State::Ground;
        } else {
          state_ = State::Escape;  // the escape ended the string and begins what follows
          escape_.assign(1, kEscape);
          --at;
        }
        break;
    }
  }
  return out;
}

// A byte of the escape held.
void ModelInput::escape(char c, std::string& out) {
  unsigned char u = static_cast<unsigned char>(c);
  if (c == kEscape) {
    escape_.assign(1, c);  // the one before began nothing
  } else if (c == kCancel || c == kSubstitute) {
    out += escape_ + c;
    state_ = State::Ground;
  } else if (c == kNull || u >= 0x7F) {
    // Ignored in an escape.
  } else if (u < 0x20) {
    out += c;  // carried out in the middle of the escape
  } else if (Intermediate(u)) {
    escape_ += c;
  } else if (StringOpener(c)) {
    state_ = escape_.size() == 1 ? State::String : State::Ground;
  } else {
    bool csi = c == '[' && escape_.size() == 1;
    state_ = csi ? State::Csi : State::Ground;
    if (csi) {
      escape_ += c;
      arguments_ = 1;
    } else {
      out += escape_ + c;
    }
  }
}

// A byte of a control sequence held until its final byte.
void ModelInput::controlSequence(char c, std::string& out) {
  unsigned char u = static_cast<unsigned char>(c);
  if (c == kEscape) {
    state_ = State::Escape;  // the sequence unfinished: dropped, as a terminal drops it
    escape_.assign(1, c);
  } else if (c == kCancel || c == kSubstitute) {
    out += escape_ + c;
    state_ = State::Ground;
  } else if (u < 0x20) {
    out += c;  // carried out in the middle of the sequence
  } else if (u >= 0x7F) {
    // Ignored in a sequence.
  } else if (u >= 0x40) {
    if ((c == 'h' || c == 'l') && escape_.starts_with("\033[?")) {
      privateModes(c, out);
    } else {
      out += escape_ + c;
    }
    state_ = State::Ground;
  } else if (c == ';' || c == ':') {
    if (++arguments_ <= kMostArguments) escape_ += c;
  } else if (arguments_ <= kMostArguments) {
    escape_ += c;
  }
}

// libvterm 0.1.4 sets or resets only the first of the DEC private modes a
// sequence names (CSI ? 1006 ; 1000 h, as ncurses asks for mouse reports,
// left the reports off): each mode is given in a sequence of its own.
void ModelInput::privateModes(char final, std::string& out) const {
  size_t at = 3;  // past ESC [ ?
  for (;;) {
    size_t semi = escape_.find(';', at);
    out += "\033[?" + escape_.substr(at, semi == std::string::npos ? std::string::npos : semi - at) + final;
    if (semi == std::string::npos) return;
    at = semi + 1;
  }
}

}  // namespace foreground
