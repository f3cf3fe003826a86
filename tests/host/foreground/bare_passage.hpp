#pragma once
// A terminal passage of 80 x 25 as a Linux program holds it, for tests and
// fuzzing; the rest of the child's screen is not looked at.
#include "host/foreground/terminal_passage.hpp"

namespace foreground {

class BarePassage : public TerminalPassage {
 public:
  BarePassage() : TerminalPassage(80, 25, {}) {}
  const pc::TextScreen& mirrored() const override { return mirrored_; }
  int outputDescriptor() const override { return -1; }
  bool wantsMouse() const override { return false; }
  void mouse(const host::MouseReport&) override {}
  void typedWithoutKey(const std::string&) override {}

 private:
  pc::TextScreen mirrored_;
};

}  // namespace foreground
