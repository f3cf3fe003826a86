#pragma once
// The child's output as libvterm 0.1.4 can take it: the control sequences
// it faults on are left out of the model. A CSI of more than 16 arguments
// is written past the end of its argument array. A repeat (REP, CSI n b)
// steps the last glyph's width along the line and so loops for ever while
// that width is 0: before the first glyph, or after a combining character
// printed on its own; a REP goes on only right behind a glyph of some
// width (a painter such as ncurses repeats a character right after writing
// it); a wide glyph's repeat running past the line's end faults it, so a
// wide glyph's REP goes on as the glyph written as often. A C1 control written in UTF-8
// (U+0080-U+009F) at the start of a line puts its cursor one column before
// it: those are left out, and so is the lead byte of one cut short.
// Sequences are held until they end (in a later slice, maybe); of one cut
// short only the controls in it go on.
#include <cstddef>
#include <cstdint>
#include <string>

namespace foreground {

class SafeSequences {
 public:
  // The bytes libvterm can take, of the next slice of output.
  std::string pass(const char* bytes, size_t size);

  // Held longer than this, a control sequence is left out whole.
  static constexpr size_t kLongestHeld = 4096;
  // The arguments libvterm has room for.
  static constexpr size_t kMostArguments = 16;

 private:
  enum class State { Ground, Escape, Csi, String };
  void take(unsigned char c, std::string& out);
  void begin(State state, bool repeatable);
  void ground(unsigned char c, std::string& out);
  void escape(unsigned char c, std::string& out);
  void csi(unsigned char c, std::string& out);

  State state_ = State::Ground;
  bool glyphBehind_ = false;  // the last byte ended a glyph
  uint32_t lastGlyph_ = 0;    // that glyph
  bool repeatable_ = false;   // a glyph of some width was behind the sequence held
  uint32_t partial_ = 0;      // a UTF-8 character's bits so far
  int toCome_ = 0;            // its bytes still to come
  bool c1LeadHeld_ = false;   // a C2 byte, held until what it begins is known
  std::string held_;          // the control sequence in progress
  size_t arguments_ = 1;      // a CSI's so far
};

}  // namespace foreground
