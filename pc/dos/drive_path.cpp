#include "pc/dos/drive_path.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

namespace fs = std::filesystem;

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

// The entry of a host folder that a DOS component names: the exact spelling
// first, else the first of the names equal without regard to case.
std::optional<fs::path> matchInFolder(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  if (fs::exists(folder / component, ec)) return folder / component;
  std::optional<fs::path> best;
  std::string wanted = dosUpper(component);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path name = it->path().filename();
    if (dosUpper(name.string()) == wanted && (!best || name < best->filename())) best = it->path();
  }
  return best;
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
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

HostName findOnHost(const fs::path& root, const DosName& name) {
  HostName found;
  std::vector<fs::path> folders{root};
  for (size_t i = 0; i + 1 < name.components.size(); ++i) {
    const std::string& part = name.components[i];
    if (part == ".") continue;
    if (part == "..") {
      if (folders.size() == 1) return {kPathNotFound, {}, false, false};
      folders.pop_back();
      continue;
    }
    std::optional<fs::path> next = validComponent(part) ? matchInFolder(folders.back(), part) : std::nullopt;
    if (!next || !isFolder(*next)) return {kPathNotFound, {}, false, false};
    folders.push_back(*next);
  }
  if (!isFolder(folders.back())) return {kPathNotFound, {}, false, false};

  const std::string& last = name.components.back();
  if (last.empty() || last == ".") return {0, folders.back(), true, false};
  if (last == "..") {
    if (folders.size() == 1) return {kPathNotFound, {}, false, false};
    return {0, folders[folders.size() - 2], true, false};
  }
  if (!validComponent(last)) return {0, folders.back() / dosUpper(last), false, false};
  if (std::optional<fs::path> match = matchInFolder(folders.back(), last)) return {0, *match, true, true};
  return {0, folders.back() / dosUpper(last), false, true};
}

}  // namespace pc
