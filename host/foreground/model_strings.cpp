#include "host/foreground/model_strings.hpp"

namespace foreground {

namespace {

constexpr char kEscape = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;

// The byte after ESC that begins DCS, SOS, PM or APC.
bool StringOpener(char c) { return c == 'P' || c == 'X' || c == '^' || c == '_'; }

}  // namespace

std::string ModelStrings::without(const char* bytes, size_t size) {
  std::string out;
  out.reserve(size + 1);
  for (size_t at = 0; at < size; ++at) {
    char c = bytes[at];
    switch (state_) {
      case State::Ground:
        if (c == kEscape) state_ = State::Escape;  // written with the byte after it
        else out += c;
        break;
      case State::Escape:
        if (StringOpener(c)) {
          state_ = State::String;
        } else if (c != kEscape) {
          out += kEscape;
          out += c;
          state_ = State::Ground;
        } else {
          out += kEscape;  // an escape that begins nothing, then another
        }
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
          --at;
        }
        break;
    }
  }
  return out;
}

}  // namespace foreground
