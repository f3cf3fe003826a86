#pragma once
// DOSBox as an outside reference for DOS's behaviour: a run of DOSBox
// (headless, no window or sound) on a drive folder, with commands after its
// start-up, and the comparison of what a run leaves in the drive's folder.
// Its settings and home folder are scratch ones, so that nothing of the
// user's is read or written.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace txtest {

// The dosbox executable on PATH, or empty.
std::filesystem::path FindDosbox();

// A folder of its own under the temporary folder, removed with it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "tx-dosbox-");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Mounts the folder as C:, makes it the current drive, gives the commands
// one after another, and ends. "" when DOSBox ran to its end, else what went
// wrong (its own messages, or that it took too long).
std::string RunDosbox(const std::filesystem::path& dosbox, const std::filesystem::path& drive,
                      const std::vector<std::string>& commands);

// Every file and folder under the folder: its path (a folder's with a
// closing /) to its bytes.
std::map<std::string, std::string> DriveContents(const std::filesystem::path& drive);

// What differs between the two drives, one line for each name, or empty.
std::string Differences(const std::map<std::string, std::string>& ours,
                        const std::map<std::string, std::string>& dosbox);

}  // namespace txtest
