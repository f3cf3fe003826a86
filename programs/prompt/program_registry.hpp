#pragma once
// The programs the DOS prompt can run, by the kind their identity block
// names. A program file found at the prompt is run by the maker of its kind,
// given the file's 12-character name field (a bound copy's own name,
// "12345678.EXE" as delivered). The prompt knows no program itself: the
// registry it is given says what it runs (apps/ fills it).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/dos/exec.hpp"
#include "pc/dos/program.hpp"
#include "programs/kinds/kinds.hpp"

namespace prompt {

using ProgramMaker = std::function<std::shared_ptr<pc::Program>(const std::string& nameField)>;
// Makes the foreground program that runs a command line of the host system
// (the LINUX command); the prompt itself knows nothing of that system.
using HostCommandMaker = std::function<std::shared_ptr<pc::Program>(const std::string& commandLine)>;

class ProgramRegistry {
 public:
  // Adds or replaces the maker of a kind.
  void add(kinds::ProgramKind kind, ProgramMaker maker);
  // The maker of a kind, or null when none is registered.
  const ProgramMaker* find(kinds::ProgramKind kind) const;
  // The registered kinds' names without the blank padding ("TXDOCS"), in
  // alphabetical order.
  std::vector<std::string> kinds() const;

  void setHostCommand(HostCommandMaker maker) { hostCommand_ = std::move(maker); }
  // The maker of host command programs, or null when this prompt has none.
  const HostCommandMaker* hostCommand() const { return hostCommand_ ? &hostCommand_ : nullptr; }

 private:
  std::map<kinds::ProgramKind, ProgramMaker> makers_;
  HostCommandMaker hostCommand_;
};

// The program a file's bytes name by their identity block, for EXEC (the
// prompt's and a real program's): identified as the prompt identifies a file
// it finds (one block), run by the maker of its kind (none registered: no
// program).
pc::NativeProgram FindNativeProgram(const ProgramRegistry& registry, std::span<const uint8_t> file);

}  // namespace prompt
