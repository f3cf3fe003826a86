/*
 * Keeps the makers in a map sorted by kind: adding a kind again replaces its maker, and find
 * points at the map's own entry instead of a copy.
 */
#include "tools/txdos/program_registry.hpp"

namespace tx {

void ProgramRegistry::add(const std::string& kind, ProgramMaker maker) { makers_[kind] = std::move(maker); }

const ProgramMaker* ProgramRegistry::find(const std::string& kind) const {
  auto it = makers_.find(kind);
  return it == makers_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProgramRegistry::kinds() const {
  std::vector<std::string> names;
  for (const auto& [kind, maker] : makers_) names.push_back(kind);
  return names;
}

}  // namespace tx
