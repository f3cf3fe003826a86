// Keys typed ahead: in a headless run the first keys of the script are in
// the BIOS buffer by the time the program first looks, so a program that
// checks only once, at its start, finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/dosbox_reference.hpp"
#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

TEST(TypeAhead, ASingleCheckAtTheStartFindsTheKeyTypedAhead) {
  txtest::ScratchFolder folder("tx-typeahead-");
  fs::copy_file(fs::path(TX_REALMODE_DIR) / "TYPEAHD.COM", folder.path() / "TYPEAHD.COM");
  std::string run = "cd '" + folder.path().string() + "' && '" TXDOS_PATH "' ";
  txtest::ShellRun typed = txtest::RunShell(run + "--keys 'x' --dump /dev/null TYPEAHD.COM 2>&1");
  EXPECT_EQ(typed.output, "typed ahead: x\n");
  EXPECT_EQ(typed.status, 0);
  txtest::ShellRun none = txtest::RunShell(run + "--keys 'tick:1 x' --dump /dev/null TYPEAHD.COM 2>&1");
  EXPECT_EQ(none.output, "nothing typed\n");  // the key comes after a tick: not ahead
  EXPECT_EQ(none.status, 1);
}

}  // namespace
