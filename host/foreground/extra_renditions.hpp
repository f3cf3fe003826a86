#pragma once
// The renditions libvterm 0.1.4 does not keep: dim, concealed, overline and
// the underline colour. A second libvterm screen of the same size takes the
// same bytes as the model, with each SGR sequence rewritten so that these
// four stand where renditions it keeps would (dim as bold, concealed as
// italic, overline as strike, the underline colour as the foreground) and
// every rendition the model keeps itself left out. Both screens take the
// same text, moves, erases and scrolls, so each cell of this one holds the
// extra renditions of the model's cell at the same place, and its pen the
// extra renditions the child writes with.
#include <cstddef>
#include <string>
#include <string_view>

#include <vterm.h>

namespace foreground {

struct ExtraRendition {
  bool dim = false;
  bool concealed = false;
  bool overline = false;
  bool underlineColoured = false;
  VTermColor underlineColour{};

  bool operator==(const ExtraRendition& other) const;
  // As SGR parameters, each behind a semicolon (";2;8;58;5;196"); empty for none.
  std::string parameters() const;
};

class ExtraRenditions {
 public:
  ExtraRenditions(int columns, int rows);
  ~ExtraRenditions();
  ExtraRenditions(const ExtraRenditions&) = delete;
  // A new size, as the model takes it.
  void resize(int columns, int rows);
  ExtraRenditions& operator=(const ExtraRenditions&) = delete;

  // The bytes for the model, as it is to take them; returns them as the
  // model takes them: without the underline colour's parameters, which
  // libvterm would take as renditions of their own (the 5 of 58;5;N as
  // blink).
  std::string feed(const char* bytes, size_t size);

  ExtraRendition at(int row, int column) const;
  ExtraRendition pen() const;

 private:
  void take(char c);
  void endSequence(char final);
  void both(char c) {
    out_ += c;
    model_ += c;
  }
  void both(std::string_view bytes) {
    out_ += bytes;
    model_ += bytes;
  }
  void write(const char* bytes, size_t size);

  // Whether the extra screen's pen, as the bytes given to it so far leave
  // it, has any extra rendition.
  struct Pen {
    bool dim = false, concealed = false, overline = false, coloured = false;
    bool any() const { return dim || concealed || overline || coloured; }
    void take(const std::string& parameters);
  };

  int rows_;
  Pen pen_;
  VTerm* vterm_;
  VTermScreen* screen_;
  // The rewriting: outside an escape, just after ESC, or in a CSI sequence
  // (parameters gathered until its final byte).
  enum class State { Text, Escape, Csi };
  State state_ = State::Text;
  std::string sequence_;  // the CSI sequence's bytes after ESC [
  std::string out_;       // for the extra screen
  std::string model_;     // for the model
};

// An SGR sequence's parameters (between ESC [ and m) as the extra screen is
// to take them: the extra renditions in the places of bold, italic, strike
// and foreground, the rest left out; empty when nothing is left.
std::string ExtraParameters(const std::string& parameters);
// The same as the model is to take them: all but the underline colour.
std::string ModelParameters(const std::string& parameters);

}  // namespace foreground
