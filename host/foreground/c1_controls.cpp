#include "host/foreground/c1_controls.hpp"

namespace foreground {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kTwoByteC1Lead = 0xC2;
constexpr const char* kReplacement = "\xEF\xBF\xBD";

bool C1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The continuation bytes after a lead byte; 0 for a byte that begins no
// valid sequence.
int ContinuationsAfter(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

void AppendEscapeForm(unsigned char c1, std::string& out) {
  out += static_cast<char>(kEscape);
  out += static_cast<char>(c1 - 0x40);
}

}  // namespace

std::string C1Controls::toEscapes(const char* bytes, size_t size) {
  std::string out;
  out.reserve(size + 1);
  for (size_t at = 0; at < size; ++at) byte(static_cast<unsigned char>(bytes[at]), out);
  return out;
}

void C1Controls::byte(unsigned char c, std::string& out) {
  if (continuations_ > 0) {
    if (Continuation(c)) {
      if (glyph_.size() == 1 && static_cast<unsigned char>(glyph_[0]) == kTwoByteC1Lead && C1(c)) {
        AppendEscapeForm(c, out);  // U+0080..U+009F: the control, not a glyph
        glyph_.clear();
        continuations_ = 0;
        return;
      }
      glyph_ += static_cast<char>(c);
      if (--continuations_ == 0) {
        out += glyph_;
        glyph_.clear();
      }
      return;
    }
    out += kReplacement;  // cut short; the byte begins what follows
    glyph_.clear();
    continuations_ = 0;
  }
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (C1(c)) {
    AppendEscapeForm(c, out);
  } else if (int more = ContinuationsAfter(c)) {
    glyph_.assign(1, static_cast<char>(c));
    continuations_ = more;
  } else {
    out += kReplacement;
  }
}

}  // namespace foreground
