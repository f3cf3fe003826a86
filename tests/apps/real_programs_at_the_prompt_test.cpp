// Real DOS programs run from the txdos prompt, headless: their output, and
// the resident viewer and TXSAVE over their screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

class RealProgramsAtThePrompt : public ::testing::Test {
 protected:
  RealProgramsAtThePrompt() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("tx-apps-" + std::to_string(random()));
    fs::create_directories(folder_);
    for (const char* name : {"HELLO.COM", "WAITKEY.COM", "RESIDENT.COM", "KEYS.COM"}) fs::copy_file(fs::path(TX_REALMODE_DIR) / name, folder_ / name);
  }
  ~RealProgramsAtThePrompt() override { fs::remove_all(folder_); }

  // Runs the executable in the folder with the key script; its standard
  // output (the dump among it) and its exit status.
  std::string run(const std::string& exe, const std::string& keys, int& status) {
    txtest::ShellRun run =
        txtest::RunShell("cd '" + folder_.string() + "' && '" + exe + "' --keys '" + keys + "' --dump - 2>&1");
    status = run.status;
    return run.output;
  }

  fs::path folder_;
};

TEST_F(RealProgramsAtThePrompt, HelloPrintsItsTextAndThePromptGoesOn) {
  int status = -1;
  std::string out = run(TXDOS_PATH, "\"HELLO\" Enter \"EXIT\" Enter", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.substr(0, out.find("C:\\>EXIT")),
            "C:\\>HELLO\nHello from a real program\nWritten to handle 1\n\n");
}

TEST_F(RealProgramsAtThePrompt, ResidentViewerPopsUpOverARealProgramOnTheWordAtItsCursor) {
  int status = -1;
  std::string out = run(DEMOHLP_PATH, "\"WAITKEY\" Enter C-S-F1", status);
  EXPECT_EQ(status, 3);  // the script ends while the viewer is up
  EXPECT_NE(out.find("Real program: ERFLAG - press the hot key"), std::string::npos) << out;
  EXPECT_NE(out.find("Error codes in ErFlag"), std::string::npos) << out;
}

// KEYS.COM echoes what is typed from the start of the line below the prompt's.
TEST_F(RealProgramsAtThePrompt, AWordTypedFromColumn1NamesItsScreen) {
  int status = -1;
  std::string out = run(DEMOHLP_PATH, "\"KEYS\" Enter \"KEYS\" C-S-F1", status);
  EXPECT_EQ(status, 3);  // the script ends while the viewer is up
  EXPECT_NE(out.find("Keys of every viewer"), std::string::npos) << out;
}

TEST_F(RealProgramsAtThePrompt, EscGivesTheRealProgramItsScreenAndItCarriesOn) {
  int status = -1;
  std::string out = run(DEMOHLP_PATH, "\"WAITKEY\" Enter C-S-F1 Esc \"z\"", status);
  EXPECT_EQ(status, 3);  // WAITKEY still waits
  EXPECT_NE(out.find("Real program: ERFLAGz- press the hot key"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error codes in ErFlag"), std::string::npos) << out;
}

TEST_F(RealProgramsAtThePrompt, TxsaveSavesTheRealProgramsScreen) {
  int status = -1;
  run(TXSAVE_PATH, "\"WAITKEY\" Enter C-PrtSc \"shot\" Enter Enter \"EXIT\" Enter", status);
  EXPECT_EQ(status, 0);
  std::ifstream in(folder_ / "SHOT.BLD", std::ios::binary);
  std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(saved.size(), 4007u);
  std::string text;
  for (size_t i = 7; i < 7 + 2 * 40; i += 2) text.push_back(saved[i]);
  EXPECT_EQ(text, "Real program: ERFLAG - press the hot key");
}

// A real TSR and the resident viewer, installed in either order, both work
// over a real program and are removed in the reverse order, leaving memory
// as it was.
TEST_F(RealProgramsAtThePrompt, RealTsrAndResidentViewerInEitherOrder) {
  int status = -1;
  std::string before = run(TXDOS_PATH, "\"MEM\" Enter \"EXIT\" Enter", status);
  std::string free = before.substr(before.find("Largest"), before.find(" bytes") - before.find("Largest"));
  for (const auto& [first, second] : {std::pair{"RESIDENT", "DEMOHLP"}, std::pair{"DEMOHLP", "RESIDENT"}}) {
    std::string keys = std::string("\"") + first + "\" Enter \"" + second + "\" Enter \"WAITKEY\" Enter C-S-F1";
    std::string out = run(TXDOS_PATH, keys, status);
    EXPECT_NE(out.find("Error codes in ErFlag"), std::string::npos) << first;
    keys = std::string("\"") + first + "\" Enter \"" + second + "\" Enter \"WAITKEY\" Enter C-S-F1 Esc Enter \"" +
           second + " /U\" Enter \"" + first + " /U\" Enter \"MEM\" Enter \"EXIT\" Enter";
    out = run(TXDOS_PATH, keys, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("Removed"), std::string::npos) << out;
    EXPECT_NE(out.find("uninstalled"), std::string::npos) << out;
    EXPECT_NE(out.find(free + " bytes"), std::string::npos) << out;
  }
}

// A third-party DOS TSR from Debian's ethflop package: without arguments it
// prints its usage, the '$'-ended text in its own file.
TEST_F(RealProgramsAtThePrompt, EthflopPrintsItsUsageExactly) {
  fs::path ethflop = "/usr/share/ethflop/ethflop.com";
  ASSERT_TRUE(fs::exists(ethflop)) << "the ethflop package is not installed (./tx installs it)";
  fs::copy_file(ethflop, folder_ / "ETHFLOP.COM");
  std::ifstream in(ethflop, std::ios::binary);
  std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t begin = file.find("ethflop v");
  ASSERT_NE(begin, std::string::npos);
  std::string usage;
  for (size_t i = begin; i < file.size() && file[i] != '$'; ++i) {
    if (file[i] != '\r') usage.push_back(file[i]);
  }
  int status = -1;
  std::string out = run(TXDOS_PATH, "\"ETHFLOP\" Enter \"EXIT\" Enter", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.substr(0, out.find("\nC:\\>EXIT")), "C:\\>ETHFLOP\n" + usage);
}

}  // namespace
