#include "pc/dos/drive_path.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "pc/dos/drive_root.hpp"
#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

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
    return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
  });
}

// DOS ignores trailing blanks of a name ("TXLIB   " is TXLIB) and the dot of
// an empty extension ("NEXT." is NEXT).
std::string withoutEmptyEnding(std::string component) {
  while (!component.empty() && component.back() == ' ') component.pop_back();
  if (component.size() > 1 && component.back() == '.' && component != "..") component.pop_back();
  return component;
}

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
  bool leadsOut = false;  // a name that would match leads out of the drive
};

// A link that leads out of the drive, or round in a loop: not there.
bool leadsOut(int hostError) { return hostError == EXDEV || hostError == ELOOP; }

// The entry of a host folder that a DOS component names: the exact spelling
// first, else the first of the names equal without regard to case. Names
// that lead out of the drive are passed over.
Match matchInFolder(const DriveRoot& root, const std::string& folder, const std::string& component) {
  Match match;
  struct stat st {};
  std::string exact = joinPath(folder, component);
  int e = root.status(exact, st);
  if (e == 0) return {exact, S_ISDIR(st.st_mode), false};
  match.leadsOut = leadsOut(e);
  std::vector<std::string> names;
  root.names(folder, names);
  std::sort(names.begin(), names.end());
  std::string wanted = dosUpper(component);
  for (const std::string& name : names) {
    if (name == component || dosUpper(name) != wanted) continue;
    std::string path = joinPath(folder, name);
    e = root.status(path, st);
    if (e == 0) return {path, S_ISDIR(st.st_mode), false};
    match.leadsOut = match.leadsOut || leadsOut(e);
  }
  return match;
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
    if (name.drive < 'A' || name.drive > 'Z') name.error = kInvalidDrive;
  }
  name.components = splitComponents(path);
  name.fromRoot = !path.empty() && isSeparator(path.front());
  name.device = deviceNamed(name.components.back());
  if (name.device) {
    name.error = 0;
    name.drive = 0;
  } else if (text.empty()) {
    name.error = kFileNotFound;
  } else if (text.size() > kLongestName) {
    name.error = kPathNotFound;
  }
  return name;
}

HostName findOnHost(const DriveRoot& root, const DosName& name) {
  const HostName missing{kPathNotFound, {}, false, false};
  std::vector<std::string> folders{""};
  for (size_t i = 0; i + 1 < name.components.size(); ++i) {
    const std::string& part = name.components[i];
    if (part == ".") continue;
    if (part == "..") {
      if (folders.size() == 1) return missing;
      folders.pop_back();
      continue;
    }
    if (!validComponent(part)) return missing;
    Match next = matchInFolder(root, folders.back(), part);
    if (!next.path || !next.folder) return missing;
    folders.push_back(*next.path);
  }
  struct stat st {};
  if (root.status(folders.back(), st) != 0 || !S_ISDIR(st.st_mode)) return missing;

  const std::string& last = name.components.back();
  std::string newName = joinPath(folders.back(), dosUpper(last));
  if (last.empty() || last == ".") return {0, folders.back(), true, false};
  if (last == "..") {
    if (folders.size() == 1) return missing;
    return {0, folders[folders.size() - 2], true, false};
  }
  if (!validComponent(last)) return {0, newName, false, false};
  Match match = matchInFolder(root, folders.back(), last);
  if (match.path) return {0, *match.path, true, true};
  return {0, newName, false, true, match.leadsOut};
}

}  // namespace pc
