/*
 * Reduces each screen name to a plain stem and numbers the stems that are already taken.
 */
#include "tools/web_export/page_names.hpp"

#include <set>

namespace webexport {

namespace {

bool Kept(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

std::string SafeStem(const std::string& name) {
  std::string stem;
  for (char c : name) {
    char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (Kept(lower)) {
      stem += lower;
    } else if (!stem.empty() && stem.back() != '-') {
      stem += '-';
    }
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  // `Help & Tips!` gives `help-tips`; a name with nothing to keep gives `screen`.
  return stem.empty() ? "screen" : stem;
}

}  // namespace

std::vector<std::string> PageStems(const std::vector<std::string>& screenNames) {
  std::set<std::string> taken{"index"};
  std::vector<std::string> stems;
  for (const std::string& name : screenNames) {
    std::string base = SafeStem(name);
    std::string stem = base;
    // Numbered stems are checked too: `A`, `A-2`, `A` give `a`, `a-2`, `a-3`, and a screen named
    // `index` becomes `index-2`.
    for (int n = 2; taken.count(stem) != 0; ++n) stem = base + "-" + std::to_string(n);
    taken.insert(stem);
    stems.push_back(stem);
  }
  return stems;
}

}  // namespace webexport
