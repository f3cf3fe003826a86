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

}  // namespace host
