#pragma once
// The emulated PC a fuzz target runs its program in: booted afresh for every
// input, with a scratch folder of this process mounted as drive C: (the
// current drive) and a key script as the only input.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/program.hpp"
#include "pc/script/script_source.hpp"

namespace txfuzz {

class FuzzPc {
 public:
  explicit FuzzPc(const pc::MachineConfig& config = {});

  pc::Machine& machine() { return *machine_; }
  // Writes a file of drive C: (name without drive, such as "HELP.HLP").
  void writeFile(const std::string& name, std::span<const uint8_t> bytes);
  // Runs the program under its DOS path with the command tail, fed by the
  // script. True when it ended; false when the script was used up while it
  // still waited for input. A script that does not parse stops the target.
  bool run(std::shared_ptr<pc::Program> program, const std::string& dosPath, const std::string& tail,
           const std::string& script);

 private:
  std::unique_ptr<pc::ScriptSource> source_;  // outlives the machine that polls it
  std::unique_ptr<pc::Machine> machine_;
};

// The program a target runs: its body gets the machine and its process.
class BodyProgram : public pc::Program {
 public:
  using Body = std::function<int(pc::Machine&, const pc::ProcessInfo&)>;
  BodyProgram(std::string name, Body body) : name_(std::move(name)), body_(std::move(body)) {}
  std::string name() const override { return name_; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override { return body_(machine, process); }

 private:
  std::string name_;
  Body body_;
};

}  // namespace txfuzz
