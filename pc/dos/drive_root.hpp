#pragma once
// A drive's host folder, held open: every name on the drive is reached
// through it, by paths relative to it that never lead out of it (see
// resolve_beneath.hpp), and by calls on folders opened that way. A name
// that the host changes during a call cannot make the call leave the folder.
// Paths are host spellings separated by '/'; "" is the folder itself.
// Failures come back as the host's error number; EXDEV: the path leads out.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/dos/host_descriptor.hpp"

namespace pc {

class DriveRoot {
 public:
  int open(const std::filesystem::path& folder);

  int openFile(const std::string& path, int flags, Descriptor& opened, mode_t mode = 0666) const;
  // What the path names, links inside the folder followed.
  int status(const std::string& path, struct stat& st) const;
  // The names in a folder, "." and ".." left out.
  int names(const std::string& folder, std::vector<std::string>& found) const;
  // Calls `each` with the folder (open for *at calls) and each name in it.
  int forEachName(const std::string& folder, const std::function<void(int folder, const char* name)>& each) const;
  // Removes the entry itself: a link goes, not what it points to.
  int remove(const std::string& path) const;
  // A new folder; an existing entry is never replaced (EEXIST).
  int makeFolder(const std::string& path) const;
  // Removes an empty folder; a link to a folder is not removed (ENOTDIR).
  int removeFolder(const std::string& path) const;
  // Moves an entry; an existing entry at `to` is never replaced (EEXIST).
  int rename(const std::string& from, const std::string& to) const;

 private:
  int openParent(const std::string& path, Descriptor& parent) const;

  Descriptor folder_;
};

// "SUB" and "A.TXT" make "SUB/A.TXT"; a name in the root stays as it is.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace pc
