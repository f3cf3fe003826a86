#pragma once
// The child's output as the host reads, filters and models it: valid UTF-8,
// its 8-bit controls (C1, 80h-9Fh) in their 7-bit forms: ESC and the byte
// less 40h (9Bh CSI is ESC [, 9Dh OSC is ESC ], 90h DCS is ESC P, 9Ch ST is
// ESC \). The terminal gets them so: what a C1 control would do is done, or
// kept from the terminal, exactly as its ESC form would be.
//
// A C1 control comes in two ways: as the two bytes of U+0080..U+009F (C2h
// 80h..9Fh), or as a byte 80h..9Fh alone, where no UTF-8 sequence expects a
// continuation byte. A lone byte is not valid UTF-8; a terminal may show it
// as a replacement glyph or take it as the control, so it is taken as the
// control, the reading a hostile child could count on. Any other byte that
// is not valid UTF-8 (a sequence cut short, a lone continuation byte, a
// byte that begins nothing) becomes U+FFFD, the replacement glyph: libvterm
// 0.1.4 joins a sequence cut short by a control with a later continuation
// byte into a glyph it then faults on.
#include <cstddef>
#include <string>

namespace foreground {

class C1Controls {
 public:
  // A slice of the child's output so; a glyph split between slices waits
  // for its rest.
  std::string toEscapes(const char* bytes, size_t size);

 private:
  void byte(unsigned char c, std::string& out);

  std::string glyph_;      // the bytes of a glyph begun
  int continuations_ = 0;  // the continuation bytes it still needs
};

}  // namespace foreground
