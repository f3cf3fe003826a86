/*
 * Turns the text of a DOS file name into a place in a drive's host folder, in two steps.
 * parseDosName splits the text into drive, components and device without asking the host;
 * findOnHost then walks the components down from the root and matches each under its 8.3 name.
 * Both report failure as a DOS error code in their result. The host is reached through DriveRoot
 * alone, and a link that leads out of the drive counts as missing.
 */
#include "pc/dos/drive_path.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "pc/dos/drive_root.hpp"
#include "pc/dos/file_errors.hpp"
#include "pc/dos/name_aliases.hpp"
#include "pc/dos/short_names.hpp"

namespace pc {

namespace {

// Counts the whole text as passed, drive letter and separators included: 127 characters are taken,
// 128 give "path not found".
constexpr size_t kLongestName = 127;

struct DeviceEntry {
  std::string_view name;
  DeviceKind kind;
  std::string_view port;
};

constexpr std::array kDevices{
    DeviceEntry{"CON", DeviceKind::Console, ""}, DeviceEntry{"AUX", DeviceKind::Aux, ""},
    DeviceEntry{"PRN", DeviceKind::Printer, "LPT1"}, DeviceEntry{"LPT1", DeviceKind::Printer, "LPT1"},
    DeviceEntry{"LPT2", DeviceKind::Printer, "LPT2"}, DeviceEntry{"LPT3", DeviceKind::Printer, "LPT3"},
    DeviceEntry{"NUL", DeviceKind::Null, ""},
};

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Characters DOS refuses in a file name.
bool validComponent(const std::string& component) {
  constexpr std::string_view kRefused = "\"*+,:;<=>?[]|";
  return !component.empty() && std::none_of(component.begin(), component.end(), [&](char c) {
    // Without the cast, characters from 80h up would be negative where char is signed, and would
    // be refused as control characters.
    return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
  });
}

// DOS ignores trailing blanks of a name ("TXLIB   " is TXLIB) and the dot of
// an empty extension ("NEXT." is NEXT).
std::string withoutEmptyEnding(std::string component) {
  while (!component.empty() && component.back() == ' ') component.pop_back();
  // "." and ".." are spared because they name folders. Blanks go first, so "A. " becomes "A." and
  // then "A".
  if (component.size() > 1 && component.back() == '.' && component != "..") component.pop_back();
  return component;
}

// The result has at least one entry, which the calls of components.back() rely on. "\SUB\A.TXT"
// gives SUB and A.TXT; "SUB\" gives SUB and an empty last part, which stands for the folder
// itself.
std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (isSeparator(c)) {
      parts.push_back(withoutEmptyEnding(current));
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(withoutEmptyEnding(current));
  // A leading separator only says "from the root", where every name starts.
  if (!path.empty() && isSeparator(path.front())) parts.erase(parts.begin());
  return parts;
}

struct Match {
  std::optional<std::string> path;  // below the drive's folder
  bool folder = false;
  bool leadsOut = false;  // the name is seen, but leads out of the drive
};

// A link that leads out of the drive, or round in a loop: not there.
bool leadsOut(int hostError) { return hostError == EXDEV || hostError == ELOOP; }

Match found(const DriveRoot& root, const std::string& path) {
  struct stat st {};
  int e = root.status(path, st);
  if (e == 0) return {path, S_ISDIR(st.st_mode), false};
  return {std::nullopt, false, leadsOut(e)};
}

// The entry of a host folder seen under an 8.3 name (see name_aliases.hpp).
// An upper-case host spelling of the name is always seen under it, so it is
// tried before the folder is listed.
Match matchInFolder(const DriveRoot& root, const std::string& folder, const std::string& dosName) {
  Match exact = found(root, joinPath(folder, dosName));
  // A link of this very name that leads out ends the search too, so that no other entry is taken
  // for it.
  if (exact.path || exact.leadsOut) return exact;
  std::vector<std::string> names;
  root.names(folder, names);
  for (const SeenName& seen : seenNames(std::move(names))) {
    if (seen.dosName == dosName) return found(root, joinPath(folder, seen.hostName));
  }
  return {};
}

}  // namespace

std::string DosName::fileName() const { return components.empty() ? "" : dosUpper(components.back()); }

std::string dosUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::optional<DeviceName> deviceNamed(const std::string& component) {
  // Without a dot, find gives npos and substr keeps the whole component.
  std::string base = dosUpper(component.substr(0, component.find('.')));
  if (!base.empty() && base.back() == ':') base.pop_back();
  for (const DeviceEntry& d : kDevices) {
    if (d.name == base) return DeviceName{d.kind, std::string(d.port)};
  }
  return std::nullopt;
}

DosName parseDosName(const std::string& text, char defaultDrive) {
  DosName name;
  name.drive = defaultDrive;
  std::string_view path = text;
  if (path.size() >= 2 && path[1] == ':') {
    name.drive = dosUpper(std::string(1, path[0]))[0];
    path.remove_prefix(2);
    // Parsing goes on after a bad drive letter, because a device name further on clears the error:
    // "1:\PRN" is still the printer.
    if (name.drive < 'A' || name.drive > 'Z') name.error = kInvalidDrive;
  }
  name.components = splitComponents(path);
  name.fromRoot = !path.empty() && isSeparator(path.front());
  name.device = deviceNamed(name.components.back());
  if (name.device) {
    name.error = 0;
    name.drive = 0;
  } else if (text.empty()) {
    // Only a wholly empty text ends here. "C:" has no error and one empty component, the drive's
    // current folder.
    name.error = kFileNotFound;
  } else if (text.size() > kLongestName) {
    name.error = kPathNotFound;
  }
  return name;
}

HostName findOnHost(const DriveRoot& root, const DosName& name) {
  const HostName missing{kPathNotFound, {}, {}, false, false};
  struct Folder {
    std::string path;     // on the host
    std::string dosPath;  // as DOS sees it
  };
  // Holds the root and one entry for each folder entered, so ".." goes back by dropping the last.
  // With one entry left, ".." would rise above the root and is refused.
  std::vector<Folder> folders{{}};
  for (size_t i = 0; i + 1 < name.components.size(); ++i) {
    const std::string& part = name.components[i];
    if (part == ".") continue;
    if (part == "..") {
      if (folders.size() == 1) return missing;
      folders.pop_back();
      continue;
    }
    std::string dosName = askedName(part);
    // Refused characters are looked for in the part as typed, the 8.3 form in what askedName makes
    // of it.
    if (!validComponent(part) || !isShortName(dosName)) return missing;
    Match next = matchInFolder(root, folders.back().path, dosName);
    if (!next.path || !next.folder) return missing;
    folders.push_back({*next.path, joinPath(folders.back().dosPath, dosName)});
  }
  struct stat st {};
  const Folder& here = folders.back();
  // The loop has not looked at this folder when no folder was named or the last step was "..", so
  // it is checked here.
  if (root.status(here.path, st) != 0 || !S_ISDIR(st.st_mode)) return missing;

  const std::string& last = name.components.back();
  // The folder itself exists, but validName is false: no new file can take this name.
  if (last.empty() || last == ".") return {0, here.path, here.dosPath, true, false};
  if (last == "..") {
    if (folders.size() == 1) return missing;
    const Folder& parent = folders[folders.size() - 2];
    return {0, parent.path, parent.dosPath, true, false};
  }
  std::string dosName = askedName(last);
  std::string newName = joinPath(here.path, dosName);
  // Not an error of the path: error stays 0, while exists and validName are both false and dosPath
  // is empty.
  if (!validComponent(last) || !isShortName(dosName)) return {0, newName, {}, false, false};
  Match match = matchInFolder(root, here.path, dosName);
  std::string dosPath = joinPath(here.dosPath, dosName);
  if (match.path) return {0, *match.path, dosPath, true, true};
  // Only leadsOut tells a free name from one held by a link that leads out of the drive.
  return {0, newName, dosPath, false, true, match.leadsOut};
}

}  // namespace pc
