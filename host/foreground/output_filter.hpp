#pragma once
// The child's output on its way to the real terminal. The terminal takes it
// as it is, except what belongs to the host, which owns the terminal's input
// side and its screen: the child's queries (libvterm answers them, as the
// model is the child's terminal; the real terminal's answers would come in
// as keys), its switches of input modes (cursor and keypad keys, mouse
// reports, bracketed paste, focus reports, key encodings: the host decodes
// what the terminal sends and encodes it for the child as the model's modes
// say), its switches to and from the alternate screen and its full reset
// (the host's screen is the terminal's alternate one: the terminal is
// repainted from the model there instead), and DCS, SOS, PM and APC strings.
// Of the modes that change what the terminal shows only those pass that the
// host gives back when the painter takes the terminal and when the child
// ends: the reverse screen, cursor visibility and style, origin, wrapping,
// insertion and new line modes; others (132 columns, margins, the keyboard
// locked, local echo) never reach the terminal. On the way it follows what
// libvterm 0.1.4 does not tell: the character sets, those modes, the
// scrolling region, and where a wrap may be pending.
#include <cstddef>
#include <string>
#include <vector>

namespace foreground {

struct TerminalModes {
  char g0 = 'B';  // the final byte of the set designated (B: ASCII, 0: line drawing)
  char g1 = 'B';
  bool shiftedOut = false;  // SO: G1 is in use
  bool insert = false;      // IRM
  bool origin = false;      // DECOM
  bool autowrap = true;     // DECAWM
  bool reverseScreen = false;  // DECSCNM: dark on light
  bool newline = false;        // LNM: a line feed returns the carriage too
  int cursorStyle = 0;         // DECSCUSR; 0 is the terminal's own
  int top = 0;              // the scrolling region, 0-based; bottom -1 is the last row
  int bottom = -1;
  bool wrapPending = false;  // the cursor waits after the last column (set by the caller)
  bool operator==(const TerminalModes&) const = default;
};

// What a slice of output did to a pending wrap.
enum class WrapChange { None, Cancelled, Printed };

struct FilteredOutput {
  std::string passed;  // what the terminal is to get
  // Where the child switched screens or reset its terminal: the terminal is
  // repainted from the model there.
  struct Repaint {
    size_t end;     // the offset in the slice just after the switch
    size_t passed;  // the size of `passed` there
    TerminalModes modes;
  };
  std::vector<Repaint> repaints;
  WrapChange wrap = WrapChange::None;
  size_t lastPrint = 0;  // with Printed: where the last glyph's bytes begin
};

class OutputFilter {
 public:
  OutputFilter() = default;
  // The screen's rows: a scrolling region is kept within them.
  explicit OutputFilter(int rows) : rows_(rows) {}
  // The screen has a new number of rows: as a terminal resized does, the
  // scrolling region is the whole screen again.
  void resize(int rows) {
    rows_ = rows;
    modes_.top = 0;
    modes_.bottom = -1;
    modes_.wrapPending = false;
  }

  // Filters a slice of the child's output; a sequence split between slices
  // goes out whole with the slice that ends it.
  FilteredOutput filter(const char* bytes, size_t size);
  const TerminalModes& modes() const { return modes_; }
  TerminalModes& modes() { return modes_; }

  // A sequence longer than this is not passed on.
  static constexpr size_t kLongestSequence = 4096;

 private:
  enum class State { Ground, Escape, EscapeIntermediate, Csi, Osc, String, StringEscape, OscEscape };
  void ground(const char* bytes, size_t begin, size_t end, FilteredOutput& out);
  void control(unsigned char c, FilteredOutput& out);
  void escapeFinal(unsigned char final, size_t end, FilteredOutput& out);
  void csiFinal(size_t end, FilteredOutput& out);
  void oscEnd(FilteredOutput& out);
  void pass(FilteredOutput& out) { out.passed += sequence_; }
  void cancelWrap(FilteredOutput& out) { out.wrap = WrapChange::Cancelled; }
  void saveCursor();
  void restoreCursor(FilteredOutput& out);
  void softReset();
  void ansiModes(const std::vector<int>& params, bool set, FilteredOutput& out);
  void privateModes(const std::vector<int>& params, bool set, size_t end, FilteredOutput& out);
  void scrollingRegion(int top, int bottom);

  int rows_ = 25;
  TerminalModes modes_;
  TerminalModes saved_;  // as the cursor was saved
  State state_ = State::Ground;
  std::string sequence_;  // the escape sequence or string in progress
  bool discarding_ = false;  // the string in progress is not passed on
  bool glyphGoesOn_ = false;  // a UTF-8 glyph begun in the last slice
  std::string heldGlyph_;     // its bytes, passed with its rest
};

}  // namespace foreground
