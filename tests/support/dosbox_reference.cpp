/*
 * Looks up a dosbox executable, runs it headless on a drive folder under a time limit, and turns
 * what drive folders hold into maps that can be compared. A run gets its configuration, home and
 * log in a ScratchFolder that lives as long as the call, so only the drive folder and the returned
 * string outlast it. An empty string means success, both for a run and for a comparison.
 */
#include "tests/support/dosbox_reference.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace txtest {

namespace fs = std::filesystem;

namespace {

constexpr int kDosboxSeconds = 30;  // a run takes well under a second

}  // namespace

fs::path FindDosbox() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir) / "dosbox";
    // An empty PATH entry, as between the colons of "/bin::/usr/bin", is skipped and not taken as
    // the current folder.
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::random_device random;
  path_ = fs::temp_directory_path() / (prefix + std::to_string(random()));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // later step such as starting DOSBox reads it.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RunDosbox(const fs::path& dosbox, const fs::path& drive, const std::vector<std::string>& commands) {
  ScratchFolder scratch;
  fs::path home = scratch.path() / "home";
  fs::create_directories(home);
  std::string config =
      "[sdl]\noutput=surface\n[cpu]\ncore=normal\ncycles=max\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\nmididevice=none\n"
      "[autoexec]\nmount c \"" + drive.string() + "\"\nc:\n";
  for (const std::string& command : commands) config += command + "\n";
  // Without this DOSBox would stay at its prompt until the time limit ends it.
  config += "exit\n";
  WriteFile(scratch.path() / "dosbox.conf", config);
  // The cd lets the relative names dosbox.conf and dosbox.log land in the scratch folder.
  std::string command = "cd '" + scratch.path().string() + "' && HOME='" + home.string() +
                        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 " +
                        std::to_string(kDosboxSeconds) + " '" + dosbox.string() +
                        "' -conf dosbox.conf >dosbox.log 2>&1";
  int status = std::system(command.c_str());
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  // A shell that could not be started or was ended by a signal has no exit code and is reported as
  // -1.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // timeout exits with 124 when the limit was reached.
  if (code == 124) return "DOSBox did not end within " + std::to_string(kDosboxSeconds) + " s";
  // The log is read into the result before the scratch folder's destructor deletes it.
  return "DOSBox failed (status " + std::to_string(code) + "): " + ReadFile(scratch.path() / "dosbox.log");
}

std::map<std::string, std::string> DriveContents(const fs::path& drive) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(drive)) {
    std::string name = fs::relative(e.path(), drive).generic_string();
    // The closing slash records empty folders too and keeps a folder SUB apart from a file SUB.
    if (e.is_directory()) contents[name + "/"] = "";
    else contents[name] = ReadFile(e.path());
  }
  return contents;
}

std::string Differences(const std::map<std::string, std::string>& ours,
                        const std::map<std::string, std::string>& dosbox) {
  std::string report;
  for (const auto& [name, bytes] : ours) {
    auto theirs = dosbox.find(name);
    if (theirs == dosbox.end()) {
      report += name + ": only on this machine\n";
    } else if (bytes != theirs->second) {
      // Length of the common start: "abc" against "abd" gives 2, and so does "ab" against "abc",
      // where the shorter text ends and its excerpt is empty.
      size_t at = 0;
      while (at < bytes.size() && at < theirs->second.size() && bytes[at] == theirs->second[at]) ++at;
      report += name + ": differs from byte " + std::to_string(at) + " (" + std::to_string(bytes.size()) +
                " bytes here, " + std::to_string(theirs->second.size()) + " under DOSBox)\n" +
                "  here:   " + ::testing::PrintToString(bytes.substr(at, 40)) + "\n" +
                "  DOSBox: " + ::testing::PrintToString(theirs->second.substr(at, 40)) + "\n";
    }
  }
  // The first loop walks only our names, so names found only under DOSBox need this second pass.
  for (const auto& [name, bytes] : dosbox) {
    if (!ours.count(name)) report += name + ": only under DOSBox\n";
  }
  return report;
}

}  // namespace txtest
