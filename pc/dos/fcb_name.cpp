/*
 * Scans a file name in emulated memory and writes it to an FCB in upper case, padded with blanks.
 * parseFcbName leads one NameParser through separator, drive, name and extension in that order,
 * each step starting where the last one stopped. The parser holds the caller's text pointer by
 * reference, so every character taken moves that pointer too.
 */
#include "pc/dos/fcb_name.hpp"

#include <cstring>

#include "pc/dos/filesystem.hpp"

namespace pc {

namespace {

// strchr also matches the string's terminating zero, so a zero byte must be ruled out first.
bool isSeparator(uint8_t c) { return c != 0 && std::strchr(":.;,=+", c) != nullptr; }
bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool endsName(uint8_t c) { return c <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr; }
uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

class NameParser {
 public:
  NameParser(Memory& m, FarPtr& text, FarPtr fcb) : m_(m), text_(text), fcb_(fcb) {}

  uint8_t peek(int ahead = 0) const { return m_.read8(text_.seg, static_cast<uint16_t>(text_.off + ahead)); }
  void take() { ++text_.off; }

  void put(uint16_t at, uint8_t c) { m_.write8(fcb_.seg, static_cast<uint16_t>(fcb_.off + at), c); }
  uint8_t got(uint16_t at) const { return m_.read8(fcb_.seg, static_cast<uint16_t>(fcb_.off + at)); }

  // Up to `width` characters of a name field into the FCB at `at`; '*' fills
  // the rest with '?'. Returns whether any character was given.
  bool field(uint16_t at, int width, bool& wildcards) {
    bool given = false;
    int i = 0;
    for (; !endsName(peek()); take()) {
      uint8_t c = upper(peek());
      given = true;
      if (c == '*') {
        for (; i < width; ++i) put(static_cast<uint16_t>(at + i), '?');
        continue;
      }
      if (i < width) put(static_cast<uint16_t>(at + i++), c);
    }
    if (given) {
      for (; i < width; ++i) put(static_cast<uint16_t>(at + i), ' ');
      // Or-ing keeps a wildcard found in the name when the extension is parsed later.
      for (int j = 0; j < width; ++j) wildcards |= got(static_cast<uint16_t>(at + j)) == '?';
    }
    return given;
  }

  void blank(uint16_t at, int width) {
    for (int i = 0; i < width; ++i) put(static_cast<uint16_t>(at + i), ' ');
  }

 private:
  Memory& m_;
  FarPtr& text_;
  FarPtr fcb_;
};

}  // namespace

uint8_t parseFcbName(Memory& m, const FileSystem& files, FarPtr& text, FarPtr fcb, uint8_t flags) {
  NameParser p(m, text, fcb);
  while (isBlank(p.peek())) p.take();
  if ((flags & 0x01) && isSeparator(p.peek())) {
    p.take();
    while (isBlank(p.peek())) p.take();
  }
  uint8_t result = 0;
  if (p.peek(1) == ':' && upper(p.peek()) >= 'A' && upper(p.peek()) <= 'Z') {
    auto letter = static_cast<char>(upper(p.peek()));
    // A missing drive does not stop the parse: its number is still stored and the name still
    // filled in.
    if (!files.hasDrive(letter)) result = 0xFF;
    p.put(0, static_cast<uint8_t>(letter - 'A' + 1));
    p.take();
    p.take();
  } else if (!(flags & 0x02)) {
    p.put(0, 0);
  }
  bool wildcards = false;
  // field() leaves the FCB untouched when the text gives no character, which is what lets the flag
  // keep the old name.
  if (!p.field(1, 8, wildcards) && !(flags & 0x04)) p.blank(1, 8);
  bool extension = false;
  if (p.peek() == '.') {
    p.take();
    extension = p.field(9, 3, wildcards);
  }
  if (!extension && !(flags & 0x08)) p.blank(9, 3);
  // FFh for a missing drive outranks the 1 for wildcards.
  if (result == 0 && wildcards) result = 1;
  return result;
}

}  // namespace pc
