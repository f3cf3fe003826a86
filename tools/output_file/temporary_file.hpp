#pragma once
// A temporary file beside the file it is to replace: made with a unique name
// (".NAME.XXXXXX", created exclusively) in the target's folder, renamed over
// the target once complete, and removed otherwise: when the object goes, and
// when SIGINT, SIGTERM or SIGHUP ends the process while it exists (the
// signal's handler removes it and raises the signal again with its default
// action). One temporary file exists at a time.
#include <filesystem>
#include <sys/types.h>

namespace txoutput {

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Each returns 0 on success, else the errno value of the failure.
  // Creates the file in the folder of `target`.
  int create(const std::filesystem::path& target);
  // Writes all the bytes at the end of the file.
  int write(const void* bytes, size_t size);
  // Gives the file these permission bits, closes it and renames it to the
  // target; on a failure the file is removed.
  int replaceTarget(mode_t mode);

  // The file's path while it exists, else empty.
  const std::filesystem::path& path() const { return path_; }

 private:
  void remove();

  int fd_ = -1;
  std::filesystem::path path_;
  std::filesystem::path target_;
};

}  // namespace txoutput
