#pragma once
// The child's output as libvterm 0.1.4 is given it: without what faults or
// hangs it, or shows where a terminal shows nothing (REP before any glyph is
// the model's own care, terminal_model.cpp).
//
// The control strings are kept from it: DCS (ESC P),
// SOS (ESC X), PM (ESC ^) and APC (ESC _), each up to its ST (ESC \), or a
// BEL, CAN or SUB, as the output filter ends them. libvterm 0.1.4 faults on
// some requests in a DCS (its answer to DECRQSS of DECSCL, "p, runs off its
// buffer) and keeps the text of SOS, PM and APC strings in the cells, where
// a terminal shows none of it. The terminal never gets these strings, so
// the child's terminal answers none of them either, as an xterm that does
// not take them. The output is in 7-bit form (c1_controls.hpp).
//
// An escape is followed as libvterm follows it: up to its final byte it
// carries out C0 controls, ignores bytes above 7Eh and takes P, X, ^ and _
// as a string's start even after intermediates. So an escape is held until
// its final byte; bytes above 7Eh in it and in a control sequence (CSI) are
// left out (the output filter leaves them out too), and one with
// intermediates before P, X, ^ or _ is left out whole. A control sequence
// is held until its final byte too, and reaches libvterm with its first 16
// arguments only: it writes past its array of them with more (a colour
// change of 20 arguments faulted it). A DEC private mode set or reset of
// several modes reaches it as one sequence for each.
#include <cstddef>
#include <string>

namespace foreground {

class ModelInput {
 public:
  // A slice of the output so; a string, escape or control sequence split
  // between slices is followed across them.
  std::string without(const char* bytes, size_t size);

 private:
  enum class State { Ground, Escape, Csi, String, StringEscape };
  void escape(char c, std::string& out);
  void controlSequence(char c, std::string& out);
  void privateModes(char final, std::string& out) const;

  State state_ = State::Ground;
  std::string escape_;  // the escape held: ESC and its intermediates, or a control sequence
  int arguments_ = 0;   // of the control sequence held, so far
};

}  // namespace foreground
