#pragma once
// The programs the DOS prompt can run, by the kind their identity block
// names ("TXEXE", "TXTSRM", "TXDOCS", "TXSAVE"). A program file found at the
// prompt is run by the maker of its kind, given the file's 12-character name
// field (a bound copy's own name, "12345678.EXE" as delivered).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/dos/program.hpp"

namespace tx {

using ProgramMaker = std::function<std::shared_ptr<pc::Program>(const std::string& nameField)>;

class ProgramRegistry {
 public:
  // Adds or replaces the maker of a kind (without the blank padding).
  void add(const std::string& kind, ProgramMaker maker);
  // The maker of a kind, or null when none is registered.
  const ProgramMaker* find(const std::string& kind) const;
  std::vector<std::string> kinds() const;  // in alphabetical order

 private:
  std::map<std::string, ProgramMaker> makers_;
};

// Registers every program of the system (all_programs.cpp): each program
// folder's registering function is called from there.
void RegisterPrograms(ProgramRegistry& registry);

}  // namespace tx
