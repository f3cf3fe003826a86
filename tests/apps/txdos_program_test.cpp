// `txdos PROGRAM [ARGUMENTS]` from the Linux shell: the one program runs,
// its output reaches standard output and its exit code is txdos's.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, made in the constructor and removed with everything in it by
// the destructor, so nothing a run leaves there reaches the next test.
class TxdosProgram : public ::testing::Test {
 protected:
  TxdosProgram() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("tx-txdos-" + std::to_string(random()));
    // Creates folder_ as well, as the parent of elsewhere; the copies below need both to exist.
    fs::create_directories(folder_ / "elsewhere");
    fs::copy_file(fs::path(TX_REALMODE_DIR) / "HELLO.COM", folder_ / "HELLO.COM");
    fs::copy_file(fs::path(TX_REALMODE_DIR) / "HELLO.COM", folder_ / "hello world.com");
    fs::copy_file(fs::path(TX_REALMODE_DIR) / "HELLO.COM", folder_ / "elsewhere" / "greet.com");
    // Stays empty: a run started here can reach greet.com only through "..".
    fs::create_directories(folder_ / "here");
  }
  ~TxdosProgram() override { fs::remove_all(folder_); }

  // An empty from starts the run in folder_ itself. The arguments go to the shell unquoted, so it
  // splits them into words, and a name with a space must bring its own quotes.
  txtest::ShellRun run(const std::string& from, const std::string& arguments) {
    return txtest::RunShell("cd '" + (folder_ / from).string() + "' && '" TXDOS_PATH "' " + arguments +
                            " </dev/null 2>&1");
  }

  fs::path folder_;
};

TEST_F(TxdosProgram, RunsTheProgramAndEndsWithItsExitCode) {
  struct Case {
    std::string from, arguments;
  };
  const Case cases[] = {
      {"", "HELLO.COM one two"},                // on C:
      {"", "hello one two"},                    // a command word, as at the prompt
      {"", "'hello world.com' one two"},        // a Linux name under its alias
      {"here", "../elsewhere/greet.com one two"},  // outside C:, on P:
  };
  for (const Case& c : cases) {
    txtest::ShellRun ran = run(c.from, c.arguments);
    EXPECT_EQ(ran.status, 7) << c.arguments;
    // The whole output is compared, so a prompt or an extra line end would fail too. The arguments
    // come back with the space that parted them from the program's name.
    EXPECT_EQ(ran.output, "Hello from a real program\nWritten to handle 1\n one two") << c.arguments;
  }
}

TEST_F(TxdosProgram, ANameThatIsNoProgramIsSaidAndEndsWithOne) {
  txtest::ShellRun ran = run("", "nosuch");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output, "Bad command or file name\n");
}

TEST_F(TxdosProgram, WithoutAProgramTheHeadlessPromptStillWaitsForCommands) {
  txtest::ShellRun ran = txtest::RunShell("cd '" + folder_.string() + "' && '" TXDOS_PATH
                                          "' --keys '\"HELLO\" Enter \"EXIT\" Enter' --dump /dev/null 2>&1");
  EXPECT_EQ(ran.status, 0);
  // Cut before the prompt that takes EXIT; if that prompt never shows, find gives npos and the
  // whole output is compared.
  EXPECT_EQ(ran.output.substr(0, ran.output.find("C:\\>EXIT")),
            "C:\\>HELLO\nHello from a real program\nWritten to handle 1\n\n");
}

}  // namespace
