#pragma once
// A terminal passage (of 80 x 25 unless told) as a Linux program holds it,
// for tests and fuzzing; the rest of the child's screen is not looked at.
#include "host/foreground/terminal_passage.hpp"

namespace foreground {

class BarePassage : public TerminalPassage {
 public:
  explicit BarePassage(int columns = 80, int rows = 25) : TerminalPassage(columns, rows, {}) {}
  const pc::TextScreen& mirrored() const override { return mirrored_; }
  int outputDescriptor() const override { return -1; }
  bool wantsMouse() const override { return false; }
  void mouse(const host::MouseReport&) override {}
  void typedWithoutKey(const std::string&) override {}

 private:
  pc::TextScreen mirrored_;
};

}  // namespace foreground
