#pragma once
// The child's 8-bit controls (C1, 80h-9Fh) in their 7-bit forms: ESC and
// the byte less 40h (9Bh CSI is ESC [, 9Dh OSC is ESC ], 90h DCS is ESC P,
// 9Ch ST is ESC \). The host reads, filters and models only the ESC forms,
// and the terminal gets them so: what a C1 control would do is done, or
// kept from the terminal, exactly as its ESC form would be.
//
// The output is UTF-8, so a C1 control comes in two ways: as the two bytes
// of U+0080..U+009F (C2h 80h..9Fh), or as a byte 80h..9Fh alone, where no
// UTF-8 sequence expects a continuation byte. A lone byte is not valid
// UTF-8; a terminal may show it as a replacement glyph or take it as the
// control, so it is taken as the control, the reading a hostile child could
// count on. Continuation bytes of a glyph (the 97h of U+65E5) stay as they
// are.
#include <cstddef>
#include <string>

namespace foreground {

class C1Controls {
 public:
  // A slice of the child's output with its C1 controls in ESC form. A C2h
  // at its end waits for the next slice, which says what it begins.
  std::string toEscapes(const char* bytes, size_t size);

 private:
  int continuations_ = 0;  // continuation bytes the glyph begun still has
  bool heldLead_ = false;  // a C2h ended the last slice
};

}  // namespace foreground
