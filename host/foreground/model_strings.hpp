#pragma once
// The control strings of the child's output kept from libvterm: DCS (ESC P),
// SOS (ESC X), PM (ESC ^) and APC (ESC _), each up to its ST (ESC \), or a
// BEL, CAN or SUB, as the output filter ends them. libvterm 0.1.4 faults on
// some requests in a DCS (its answer to DECRQSS of DECSCL, "p, runs off its
// buffer) and keeps the text of SOS, PM and APC strings in the cells, where
// a terminal shows none of it. The terminal never gets these strings, so
// the child's terminal answers none of them either, as an xterm that does
// not take them. The output is in 7-bit form (c1_controls.hpp).
#include <cstddef>
#include <string>

namespace foreground {

class ModelStrings {
 public:
  // A slice of the output without its control strings; a string or escape
  // split between slices is followed across them.
  std::string without(const char* bytes, size_t size);

 private:
  enum class State { Ground, Escape, String, StringEscape };
  State state_ = State::Ground;
};

}  // namespace foreground
