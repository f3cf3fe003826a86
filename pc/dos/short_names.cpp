/*
 * Splits a file name at its first dot and checks each part's length and characters; the parts
 * returned are views, so the caller's text must outlive them.
 */
#include "pc/dos/short_names.hpp"

#include <algorithm>

namespace pc {

bool isNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

namespace {

bool isPart(std::string_view part, size_t longest) {
  return part.size() <= longest && std::all_of(part.begin(), part.end(), isNameCharacter);
}

}  // namespace

std::optional<ShortName> splitShortName(std::string_view fileName) {
  // A second dot stays in the extension, where isPart refuses it: "A.B.C" gives "B.C".
  size_t dot = fileName.find('.');
  ShortName parts{fileName.substr(0, dot), dot == std::string_view::npos ? "" : fileName.substr(dot + 1)};
  // isPart accepts an empty extension, so "A." must be refused here.
  if (dot != std::string_view::npos && parts.extension.empty()) return std::nullopt;
  if (parts.name.empty() || !isPart(parts.name, kNameLength) || !isPart(parts.extension, kExtensionLength)) {
    return std::nullopt;
  }
  return parts;
}

}  // namespace pc
