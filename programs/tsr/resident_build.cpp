/*
 * Builds the strings that identify a resident copy and locate its help file.
 */
#include "programs/tsr/resident_build.hpp"

namespace tsr {

namespace {

constexpr size_t kPathPosition = 17;  // 0-based: the 18th character

}  // namespace

std::string PaddedTitle(const ResidentBuild& build) {
  std::string title(build.title);
  title.resize(build.titleWidth, ' ');
  return title;
}

std::string ResidentIdFor(const ResidentBuild& build, std::string_view helpPath) {
  std::string id = PaddedTitle(build);
  // The path stops at the title's width: at width 46, 46 - 17 leaves room for 29 characters, and
  // paths alike that far give the same id.
  for (size_t i = 0; i < helpPath.size() && kPathPosition + i < id.size(); ++i) {
    char c = helpPath[i];
    id[kPathPosition + i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return id;
}

std::string HelpPathFrom(std::string_view programPath, std::string_view nameField, char currentDrive) {
  std::string path(programPath);
  if (path.empty()) {
    path = nameField;
    while (!path.empty() && path.back() == ' ') path.pop_back();
  }
  // Only the drive is added: "HELP.EXE" on C becomes "C:HELP.EXE", still relative to that drive's
  // current folder.
  if (path.find(':') == std::string::npos) path = std::string{currentDrive, ':'} + path;
  return path;
}

}  // namespace tsr
