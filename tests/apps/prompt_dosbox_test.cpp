// The prompt's batch files, variables, search path and redirection beside
// DOSBox's shell: a batch file that uses them, run by `txdos` and by DOSBox
// on drives of the same files, leaves the same files byte for byte. What a
// batch file shows goes to files it names, since a shell shows a batch
// file's own lines on the screen, not on its redirected output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/dosbox_reference.hpp"
#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

const char kTestBatch[] =
    "@ECHO OFF\r\n"
    "REM every line of output is appended to LOG.TXT\r\n"
    "ECHO first %1 and %2>>LOG.TXT\r\n"
    "SET GREETING=hi there\r\n"
    "ECHO %GREETING%, 100%%>>LOG.TXT\r\n"
    "HELLO x>>LOG.TXT\r\n"
    "IF ERRORLEVEL 7 ECHO level 7 or more>>LOG.TXT\r\n"
    "IF NOT ERRORLEVEL 8 ECHO below 8>>LOG.TXT\r\n"
    "IF ERRORLEVEL 8 ECHO wrong: level 8>>LOG.TXT\r\n"
    "IF EXIST HELLO.COM ECHO hello is there>>LOG.TXT\r\n"
    "IF NOT EXIST NOPE.TXT ECHO nope is not>>LOG.TXT\r\n"
    "IF \"%1\"==\"one\" ECHO first is one>>LOG.TXT\r\n"
    "IF NOT %2==two ECHO wrong: not two>>LOG.TXT\r\n"
    "GOTO later\r\n"
    "ECHO wrong: not skipped>>LOG.TXT\r\n"
    ":later\r\n"
    "SHIFT\r\n"
    "ECHO after shift %0 %1>>LOG.TXT\r\n"
    "ECHO to a file>OUT.TXT\r\n"
    "ECHO appended>>OUT.TXT\r\n"
    "TYPE OUT.TXT | STDCOPY>PIPED.TXT\r\n"
    "STDCOPY <OUT.TXT >COPIED.TXT\r\n"
    "SET PATH=C:\\TOOLS\r\n"
    "GREET y>>LOG.TXT\r\n"
    "CALL SUB inner\r\n"
    "ECHO back from %0>>LOG.TXT\r\n"
    "SUB chained\r\n"
    "ECHO wrong: not chained>>LOG.TXT\r\n";

const char kSubBatch[] =
    "@ECHO OFF\r\n"
    "ECHO in sub %1 with %GREETING%>>LOG.TXT\r\n";

std::vector<std::pair<std::string, std::string>> DriveFiles() {
  std::string hello = txtest::ReadFile(fs::path(TX_REALMODE_DIR) / "HELLO.COM");
  return {{"TEST.BAT", kTestBatch},
          {"SUB.BAT", kSubBatch},
          {"HELLO.COM", hello},
          {"TOOLS/GREET.COM", hello},
          {"STDCOPY.COM", txtest::ReadFile(fs::path(TX_REALMODE_DIR) / "STDCOPY.COM")}};
}

void Place(const fs::path& drive) {
  for (const auto& [name, bytes] : DriveFiles()) {
    fs::create_directories((drive / name).parent_path());
    txtest::WriteFile(drive / name, bytes);
  }
}

TEST(PromptBesideDosbox, ABatchFileLeavesTheFilesDosboxLeaves) {
  fs::path dosbox = txtest::FindDosbox();
  if (dosbox.empty()) FAIL() << "dosbox is not installed (Debian package dosbox, which ./tx installs): no outside reference";
  txtest::ScratchFolder theirs, ours;
  Place(theirs.path());
  ASSERT_EQ(txtest::RunDosbox(dosbox, theirs.path(), {"CALL TEST one two"}), "");  // CALL: the start-up batch file goes on after
  Place(ours.path());
  txtest::ShellRun ran =
      txtest::RunShell("cd '" + ours.path().string() + "' && '" TXDOS_PATH "' TEST.BAT one two </dev/null 2>&1");
  EXPECT_EQ(ran.output, "");
  std::string log = txtest::ReadFile(ours.path() / "LOG.TXT");
  EXPECT_NE(log.find("in sub chained with hi there\r\n"), std::string::npos) << log;
  EXPECT_EQ(txtest::Differences(txtest::DriveContents(ours.path()), txtest::DriveContents(theirs.path())), "");
}

}  // namespace
