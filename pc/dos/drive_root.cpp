/*
 * Does file work on paths relative to one held folder, which open must set before any other call.
 * Each path is resolved by openBeneath from that folder's descriptor. Calls that change an entry
 * resolve just its parent folder this way, then pass the last component alone to an *at call, so
 * that a link in that place is not followed. Results are 0 or errno.
 */
#include "pc/dos/drive_root.hpp"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "pc/dos/resolve_beneath.hpp"

namespace pc {

namespace {

// "SUB/A.TXT" gives "SUB"; "A.TXT" has no slash and gives "", the drive's folder itself.
std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

int DriveRoot::open(const std::filesystem::path& folder) {
  // O_PATH gives a handle that only serves as a starting point, so the folder needs no read
  // permission; O_DIRECTORY refuses a plain file.
  int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  folder_ = Descriptor(fd);
  return 0;
}

int DriveRoot::openFile(const std::string& path, int flags, Descriptor& opened, mode_t mode) const {
  return openBeneath(folder_.get(), path, flags, mode, opened);
}

int DriveRoot::status(const std::string& path, struct stat& st) const {
  Descriptor entry;
  // O_PATH reaches the entry without opening its contents, so a file that cannot be read still has
  // a status.
  if (int e = openFile(path, O_PATH, entry)) return e;
  return ::fstat(entry.get(), &st) == 0 ? 0 : errno;
}

int DriveRoot::forEachName(const std::string& folder, const std::function<void(int, const char*)>& each) const {
  Descriptor opened;
  if (int e = openFile(folder, O_RDONLY | O_DIRECTORY, opened)) return e;
  // On failure the descriptor still belongs to opened, which closes it.
  DIR* listing = ::fdopendir(opened.get());
  if (!listing) return errno;
  opened.release();  // the listing owns it now
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      // The name lasts only until the next readdir, so a callback that keeps it must copy it, as
      // names does.
      each(::dirfd(listing), entry->d_name);
    }
  }
  ::closedir(listing);
  return 0;
}

int DriveRoot::names(const std::string& folder, std::vector<std::string>& found) const {
  return forEachName(folder, [&](int, const char* name) { found.emplace_back(name); });
}

int DriveRoot::openParent(const std::string& path, Descriptor& parent) const {
  return openFile(parentOf(path), O_PATH | O_DIRECTORY, parent);
}

int DriveRoot::remove(const std::string& path) const {
  Descriptor parent;
  if (int e = openParent(path, parent)) return e;
  return ::unlinkat(parent.get(), leafOf(path).c_str(), 0) == 0 ? 0 : errno;
}

int DriveRoot::makeFolder(const std::string& path) const {
  Descriptor parent;
  if (int e = openParent(path, parent)) return e;
  return ::mkdirat(parent.get(), leafOf(path).c_str(), 0777) == 0 ? 0 : errno;
}

int DriveRoot::removeFolder(const std::string& path) const {
  Descriptor parent;
  if (int e = openParent(path, parent)) return e;
  return ::unlinkat(parent.get(), leafOf(path).c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

int DriveRoot::rename(const std::string& from, const std::string& to) const {
  Descriptor oldParent;
  Descriptor newParent;
  if (int e = openParent(from, oldParent)) return e;
  if (int e = openParent(to, newParent)) return e;
  std::string oldLeaf = leafOf(from);
  std::string newLeaf = leafOf(to);
  // Checks and moves in one step, so a target that appears meanwhile gives EEXIST and is kept.
  if (::renameat2(oldParent.get(), oldLeaf.c_str(), newParent.get(), newLeaf.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // A file system that cannot promise not to replace: the caller found no entry there.
  if (errno != EINVAL) return errno;
  return ::renameat(oldParent.get(), oldLeaf.c_str(), newParent.get(), newLeaf.c_str()) == 0 ? 0 : errno;
}

}  // namespace pc
