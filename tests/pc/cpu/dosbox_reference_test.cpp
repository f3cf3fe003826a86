// DOSBox as an outside reference: the non-interactive test programs run
// under DOSBox (headless, no window or sound) and on this machine, each in a
// fresh drive C:, and the files they leave there - with what each run wrote
// to standard output, redirected to STDOUTn.TXT under DOSBox - must be the
// same byte for byte. Only programs whose output depends on nothing that either
// DOS may choose (version, date, its divide-overflow handler) are compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/pc/cpu/real_machine.hpp"
#include "tests/support/dosbox_reference.hpp"

namespace {

namespace fs = std::filesystem;
using cputest::RealMachine;
using txtest::Differences;
using txtest::DriveContents;
using txtest::FindDosbox;
using txtest::ScratchFolder;
using txtest::WriteFile;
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
// redirected, and ends. Empty with a message set when DOSBox failed or took
// too long.
std::map<std::string, std::string> RunUnderDosbox(const fs::path& dosbox, const Reference& r, std::string& failure) {
  ScratchFolder scratch;
  fs::path drive = scratch.path() / "c";
  fs::create_directories(drive);
  PlacePrograms(r, drive);
  std::vector<std::string> commands;
  for (size_t i = 0; i < r.steps.size(); ++i) {
    std::string program = r.steps[i].program.substr(0, r.steps[i].program.find('.'));
    commands.push_back(program + r.steps[i].tail + " > " + StandardOutputFile(i + 1));
  }
  failure = txtest::RunDosbox(dosbox, drive, commands);
  return failure.empty() ? DriveContents(drive) : std::map<std::string, std::string>{};
}

class DosboxReference : public ::testing::TestWithParam<Reference> {};

TEST_P(DosboxReference, FilesWrittenAreTheSameAsUnderDosbox) {
  fs::path dosbox = FindDosbox();
  if (dosbox.empty()) FAIL() << "dosbox is not installed (Debian package dosbox, which ./tx installs): no outside reference";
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
        Reference{"ExecCopiesTheParameterBlocksFcbs", {{"FCBEXEC.COM", ""}}, {"FCBDUMP.COM"}},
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
        Reference{"LoadlinUsageAndMemoryReport", {{"LOADLIN.EXE", ""}}},
        Reference{"LongNamesUnderAliases",
                  {{"ALIASES.COM", ""}},
                  {},
                  {{"long file name.txt", "one long name\r\n"},
                   {"My Documents/annual report.text", "in a long folder\r\n"}}}),
    CaseName);

}  // namespace
