#include "host/foreground/c1_controls.hpp"

namespace foreground {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kTwoByteC1Lead = 0xC2;

bool C1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

int ContinuationsAfter(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 3;
  if (lead >= 0xE0) return lead <= 0xEF ? 2 : 0;
  if (lead >= 0xC0) return 1;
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
  size_t at = 0;
  if (heldLead_ && size > 0) {
    heldLead_ = false;
    out += static_cast<char>(kTwoByteC1Lead);
    continuations_ = 1;
  }
  for (; at < size; ++at) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    bool continuation = (c & 0xC0) == 0x80;
    if (continuation && continuations_ > 0) {
      // The second byte of U+0080..U+009F: the control, not a glyph.
      if (continuations_ == 1 && C1(c) && !out.empty() &&
          static_cast<unsigned char>(out.back()) == kTwoByteC1Lead) {
        out.pop_back();
        AppendEscapeForm(c, out);
      } else {
        out += static_cast<char>(c);
      }
      --continuations_;
      continue;
    }
    continuations_ = 0;
    if (C1(c)) {
      AppendEscapeForm(c, out);
      continue;
    }
    if (c == kTwoByteC1Lead && at + 1 == size) {
      heldLead_ = true;  // what it begins is in the next slice
      continue;
    }
    out += static_cast<char>(c);
    continuations_ = ContinuationsAfter(c);
  }
  return out;
}

}  // namespace foreground
