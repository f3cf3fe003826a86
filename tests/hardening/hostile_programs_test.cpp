// Hostile real DOS programs typed at the DOS prompt: the run ends with
// status 1, a message saying why the machine stopped, and the screen
// dumped; the host itself never crashes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

struct HostileRun {
  const char* program;  // the attack, as typed at the prompt
  const char* message;  // what the run ends saying
};

void PrintTo(const HostileRun& h, std::ostream* os) { *os << h.program; }

class HostileProgramAtThePrompt : public testing::TestWithParam<HostileRun> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("hostile_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(HostileProgramAtThePrompt, EndsTheRunWithStatusOneAndAMessage) {
  const HostileRun& h = GetParam();
  std::string file = std::string(h.program) + ".COM";
  fs::copy_file(fs::path(TX_ATTACKS_DIR) / file, folder_ / file);
  fs::path dump = folder_ / "screen.dump";
  txtest::ShellRun run = txtest::RunShell("cd " + folder_.string() + " && " TX_TXDOS_PATH " --keys '\"" +
                                          h.program + "\" Enter' --dump " + dump.string() + " 2>&1");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(std::string("txdos: the emulated PC stopped: ") + h.message), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(dump));
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileProgramAtThePrompt,
                         testing::Values(HostileRun{"HOOK10", "x86 processor: stack overflow"},
                                         HostileRun{"IDLEKEY", "x86 processor: stack overflow"},
                                         HostileRun{"ZEROLOW", "the vector of INT 16h is 0000:0000"}));

}  // namespace
