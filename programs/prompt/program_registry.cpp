/*
 * Keeps one maker per program kind and picks the maker for a file from the identity block in its
 * bytes.
 */
#include "programs/prompt/program_registry.hpp"

#include <algorithm>

#include "helpfile/program_identity.hpp"




namespace prompt {

void ProgramRegistry::add(kinds::ProgramKind kind, ProgramMaker maker) { makers_[kind] = std::move(maker); }

// The pointer leads into the map, so a later add for the same kind changes what it points to.
const ProgramMaker* ProgramRegistry::find(kinds::ProgramKind kind) const {
  auto it = makers_.find(kind);
  return it == makers_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProgramRegistry::kinds() const {
  std::vector<std::string> names;
  for (const auto& entry : makers_) {
    std::string name(kinds::KindField(entry.first));
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  // The map is ordered by kind value, not by name.
  std::sort(names.begin(), names.end());
  return names;
}

pc::NativeProgram FindNativeProgram(const ProgramRegistry& registry, std::span<const uint8_t> file) {
  helpfile::ProgramIdentity identity;
  if (helpfile::FindProgramIdentity(file, identity) != helpfile::kIdentityFound) return {};
  const ProgramMaker* make = registry.find(kinds::KindOf(identity));
  // True with a null program means the file was identified but its kind has no maker; the plain {}
  // above means it was not identified.
  return {true, make ? (*make)(identity.nameField) : nullptr};
}

}  // namespace prompt
