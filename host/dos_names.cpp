#include "host/dos_names.hpp"

#include <vector>

#include "pc/dos/name_aliases.hpp"

namespace host {

namespace fs = std::filesystem;

std::string dosNameInFolder(const fs::path& file) {
  std::string name = file.filename().string();
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
    names.push_back(entry.path().filename().string());
  }
  for (const pc::SeenName& seen : pc::seenNames(std::move(names))) {
    if (seen.hostName == name) return seen.dosName;
  }
  return pc::askedName(name);
}

std::optional<std::string> dosPathBelow(const fs::path& driveFolder, const fs::path& file) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(driveFolder, ec);
  fs::path relative = fs::weakly_canonical(file, ec).lexically_relative(folder);
  if (ec || relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::string path;
  fs::path reached = folder;
  for (const fs::path& part : relative) {
    reached /= part;
    path += (path.empty() ? "" : "\\") + dosNameInFolder(reached);
  }
  return path;
}

}  // namespace host
