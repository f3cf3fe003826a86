#pragma once
// A foreground program for tests whose main is the test's lambda.
#include <functional>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"

namespace txtest {

class Foreground : public pc::Program {
 public:
  using Body = std::function<int(pc::Machine&, const pc::ProcessInfo&)>;
  explicit Foreground(Body body) : body_(std::move(body)) {}
  std::string name() const override { return "FOREGND"; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override { return body_(machine, process); }

 private:
  Body body_;
};

}  // namespace txtest
