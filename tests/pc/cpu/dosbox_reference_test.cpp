// DOSBox as an outside reference: the non-interactive test programs run
// under DOSBox (headless, no window or sound) and on this machine, each in a
// fresh drive C:, and the files they leave there - with what each run wrote
// to standard output, redirected to STDOUTn.TXT under DOSBox - must be the
// same byte for byte. Only programs whose output depends on nothing that either
// DOS may choose (version, date, its divide-overflow handler) are compared.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pc/cpu/real_machine.hpp"

namespace {

namespace fs = std::filesystem;
using cputest::RealMachine;

constexpr int kDosboxSeconds = 30;  // a run takes well under a second
// The file that holds what step n (from 1) wrote to standard output: one a
// step, since a resident program keeps its redirected output open.
std::string StandardOutputFile(size_t n) { return "STDOUT" + std::to_string(n) + ".TXT"; }

struct Step {
  std::string program;  // a built test program, "HELLO.COM"
  std::string tail;     // its command tail, from the blank after the name
};

struct Reference {
  const char* name;
  std::vector<Step> steps;            // run one after another on the same C:
  std::vector<std::string> files{};   // further built programs placed on C: first
  std::vector<std::pair<std::string, std::string>> hostFiles{};  // Linux names and their bytes, placed too
};

void PrintTo(const Reference& r, std::ostream* os) { *os << r.name; }

// The dosbox executable on PATH, or empty.
fs::path FindDosbox() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir) / "dosbox";
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("tx-dosbox-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PlacePrograms(const Reference& r, const fs::path& drive) {
  std::vector<std::string> names = r.files;
  for (const Step& s : r.steps) names.push_back(s.program);
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes = cputest::ProgramBytes(name);
    WriteFile(drive / name, std::string(bytes.begin(), bytes.end()));
  }
  for (const auto& [name, bytes] : r.hostFiles) {
    fs::create_directories((drive / name).parent_path());
    WriteFile(drive / name, bytes);
  }
}

// Every file and folder under the drive's folder: its path (a folder's with
// a closing /) to its bytes.
std::map<std::string, std::string> DriveContents(const fs::path& drive) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(drive)) {
    std::string name = fs::relative(e.path(), drive).generic_string();
    if (e.is_directory()) contents[name + "/"] = "";
    else contents[name] = ReadFile(e.path());
  }
  return contents;
}

// What differs between the two drives, one line for each name, or empty.
std::string Differences(const std::map<std::string, std::string>& ours,
                        const std::map<std::string, std::string>& dosbox) {
  std::string report;
  for (const auto& [name, bytes] : ours) {
    auto theirs = dosbox.find(name);
    if (theirs == dosbox.end()) {
      report += name + ": only on this machine\n";
    } else if (bytes != theirs->second) {
      size_t at = 0;
      while (at < bytes.size() && at < theirs->second.size() && bytes[at] == theirs->second[at]) ++at;
      report += name + ": differs from byte " + std::to_string(at) + " (" + std::to_string(bytes.size()) +
                " bytes here, " + std::to_string(theirs->second.size()) + " under DOSBox)\n" +
                "  here:   " + ::testing::PrintToString(bytes.substr(at, 40)) + "\n" +
                "  DOSBox: " + ::testing::PrintToString(theirs->second.substr(at, 40)) + "\n";
    }
  }
  for (const auto& [name, bytes] : dosbox) {
    if (!ours.count(name)) report += name + ": only under DOSBox\n";
  }
  return report;
}

std::map<std::string, std::string> RunHere(const Reference& r) {
  RealMachine rm;
  PlacePrograms(r, rm.folder());
  for (size_t i = 0; i < r.steps.size(); ++i) {
    rm.run(r.steps[i].program, r.steps[i].tail);
    WriteFile(rm.folder() / StandardOutputFile(i + 1), rm.output());
  }
  return DriveContents(rm.folder());
}

// DOSBox runs the steps from its start-up commands, standard output
// redirected, and ends; its settings and home folder are scratch ones, so
// that nothing of the user's is read or written. Empty with a message set
// when DOSBox failed or took too long.
std::map<std::string, std::string> RunUnderDosbox(const fs::path& dosbox, const Reference& r, std::string& failure) {
  ScratchFolder scratch;
  fs::path drive = scratch.path() / "c";
  fs::path home = scratch.path() / "home";
  fs::create_directories(drive);
  fs::create_directories(home);
  PlacePrograms(r, drive);
  std::string config =
      "[sdl]\noutput=surface\n[cpu]\ncore=normal\ncycles=max\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\nmididevice=none\n"
      "[autoexec]\nmount c \"" + drive.string() + "\"\nc:\n";
  for (size_t i = 0; i < r.steps.size(); ++i) {
    std::string program = r.steps[i].program.substr(0, r.steps[i].program.find('.'));
    config += program + r.steps[i].tail + " > " + StandardOutputFile(i + 1) + "\n";
  }
  config += "exit\n";
  WriteFile(scratch.path() / "dosbox.conf", config);
  std::string command = "cd '" + scratch.path().string() + "' && HOME='" + home.string() +
                        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 " +
                        std::to_string(kDosboxSeconds) + " '" + dosbox.string() +
                        "' -conf dosbox.conf >dosbox.log 2>&1";
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    failure = code == 124 ? "DOSBox did not end within " + std::to_string(kDosboxSeconds) + " s"
                          : "DOSBox failed (status " + std::to_string(code) + "): " +
                                ReadFile(scratch.path() / "dosbox.log");
    return {};
  }
  return DriveContents(drive);
}

class DosboxReference : public ::testing::TestWithParam<Reference> {};

TEST_P(DosboxReference, FilesWrittenAreTheSameAsUnderDosbox) {
  fs::path dosbox = FindDosbox();
  if (dosbox.empty()) GTEST_SKIP() << "dosbox is not installed (Debian package dosbox): no outside reference";
  const Reference& r = GetParam();
  std::string failure;
  std::map<std::string, std::string> theirs = RunUnderDosbox(dosbox, r, failure);
  ASSERT_EQ(failure, "");
  ASSERT_TRUE(theirs.count(StandardOutputFile(r.steps.size()))) << "DOSBox did not run every step";
  EXPECT_EQ(Differences(RunHere(r), theirs), "");
}

std::string CaseName(const ::testing::TestParamInfo<Reference>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Programs, DosboxReference,
    ::testing::Values(
        Reference{"ConsoleOutputAndTail", {{"HELLO.COM", " one two"}}},
        Reference{"HookOnDos", {{"HOOK21.COM", ""}}},
        Reference{"RelocatedExe", {{"RELOCS.EXE", ""}}},
        Reference{"ExeExecsCom", {{"EXEC.EXE", ""}}, {"HELLO.COM"}},
        Reference{"Folders", {{"FOLDERS.COM", ""}}},
        Reference{"SettingsAndRedirection",
                  {{"DOSFN.COM", ""}, {"DOSFN.COM", " one.txt c:t*.d"}},
                  {"HELLO.COM"}},
        Reference{"ResidentAndRemoved",
                  {{"RESIDENT.COM", ""}, {"RESIDENT.COM", ""}, {"RESIDENT.COM", " /U"}, {"RESIDENT.COM", " /U"}}},
        Reference{"CPrintf", {{"CPRINT.COM", ""}}},
        Reference{"CArguments",
                  {{"CARGS.COM", ""},
                   {"CARGS.COM", " one"},
                   {"CARGS.COM", "  one   two three  "},
                   {"CARGS.COM", " C:\\DIR\\FILE.TXT /X"}}},
        Reference{"CFiles", {{"CFILES.COM", ""}}},
        Reference{"CExit", {{"CEXIT.COM", " exit 5"}, {"CEXIT.COM", " return 300"}}},
        Reference{"BiosServices", {{"BIOSSVC.COM", ""}}},
        Reference{"TicksDuringCalls", {{"CALLSUM.COM", ""}, {"CALLSUM.COM", " C"}}},
        Reference{"LongNamesUnderAliases",
                  {{"ALIASES.COM", ""}},
                  {},
                  {{"long file name.txt", "one long name\r\n"},
                   {"My Documents/annual report.text", "in a long folder\r\n"}}}),
    CaseName);

}  // namespace
