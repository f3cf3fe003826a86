/*
 * Turns the names of a host folder into unique 8.3 names, and cuts a requested name to the same
 * form. seenNames sorts the names, gives the valid short ones their upper-case spelling in two
 * passes, then builds numbered aliases for the rest. One set of taken names spans all the passes,
 * so aliases must come last.
 */
#include "pc/dos/name_aliases.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "pc/dos/short_names.hpp"

namespace pc {

namespace {

// ASCII letters only, whatever the locale; other bytes pass through unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

// The characters of part that an alias keeps, at most `longest`.
std::string aliasCharacters(std::string_view part, size_t longest) {
  std::string kept;
  for (char c : part) {
    // Skipped blanks and dots don't count towards the limit: "a b c d e f g" still fills six
    // places, ABCDEF.
    if (kept.size() == longest) break;
    if (c == ' ' || c == '.') continue;
    kept += isNameCharacter(c) ? upper(c) : '_';
  }
  return kept;
}

struct AliasParts {
  std::string stem;       // up to 6 characters, never empty
  std::string extension;  // up to 3
};

// "long file name.txt" gives LONGFI and TXT; ".bashrc" gives BASHRC.
AliasParts aliasPartsOf(std::string_view hostName) {
  size_t start = hostName.find_first_not_of('.');
  std::string_view name = start == std::string_view::npos ? "" : hostName.substr(start);
  // Searched after the leading dots are gone, so ".bashrc" has no extension; "archive.tar.gz"
  // gives ARCHIV and GZ.
  size_t lastDot = name.rfind('.');
  AliasParts parts;
  parts.stem = aliasCharacters(name.substr(0, name.find('.')), 6);
  if (parts.stem.empty()) parts.stem = "_";
  if (lastDot != std::string_view::npos) parts.extension = aliasCharacters(name.substr(lastDot + 1), kExtensionLength);
  return parts;
}

std::string aliasName(const AliasParts& parts, unsigned number) {
  std::string tail = "~" + std::to_string(number);
  // The stem gives way to a longer number: LONGFI with 12 becomes LONGF~12. At least one stem
  // character stays.
  std::string name = parts.stem.substr(0, kNameLength - std::min(tail.size(), kNameLength - 1)) + tail;
  return parts.extension.empty() ? name : name + "." + parts.extension;
}

}  // namespace

std::vector<SeenName> seenNames(std::vector<std::string> hostNames) {
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<SeenName> seen(hostNames.size());
  std::set<std::string> taken;
  // Upper-case 8.3 spellings first, so that they keep their name.
  for (bool upperOnly : {true, false}) {
    for (size_t i = 0; i < hostNames.size(); ++i) {
      const std::string& name = hostNames[i];
      if (!seen[i].dosName.empty() || !isShortName(name) || (upperOnly && upperCase(name) != name)) continue;
      // With "README" and "readme" the second insert fails; its dosName stays empty and the alias
      // loop makes it README~1.
      if (taken.insert(upperCase(name)).second) seen[i].dosName = upperCase(name);
    }
  }
  std::map<std::string, unsigned> nextNumber;  // by alias stem
  for (size_t i = 0; i < hostNames.size(); ++i) {
    seen[i].hostName = hostNames[i];
    if (!seen[i].dosName.empty()) continue;
    AliasParts parts = aliasPartsOf(hostNames[i]);
    // The extension plays no part in the count: "long name a.txt" and "long name b.doc" become
    // LONGNA~1.TXT and LONGNA~2.DOC.
    unsigned& number = nextNumber.try_emplace(parts.stem, 1).first->second;
    while (!taken.insert(aliasName(parts, number)).second) ++number;
    seen[i].dosName = aliasName(parts, number++);
  }
  return seen;
}

std::string askedName(const std::string& component) {
  std::string name = upperCase(component);
  if (isShortName(name) || name == "." || name == "..") return name;
  // The first dot splits here, not the last as in an alias: "archive.tar.gz" is asked for as
  // ARCHIVE.TAR.
  size_t dot = name.find('.');
  std::string stem = name.substr(0, std::min(dot, kNameLength));
  if (dot == std::string::npos) return stem;
  return stem + "." + name.substr(dot + 1, kExtensionLength);
}

}  // namespace pc
