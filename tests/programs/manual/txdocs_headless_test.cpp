// bin/txdocs headless, as a user scripts it: a print started by the last
// keys of a plain script runs to its end before the run ends, as a program
// that works between its keyboard polls is not waiting for input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/host_folder.hpp"
#include "tests/support/shell_command.hpp"

namespace {

struct Ran {
  int status = -1;
  std::string out;  // standard output: the dump
};

Ran RunIn(const txtest::HostFolder& folder, const std::string& arguments) {
  txtest::ShellRun run =
      txtest::RunShell("cd '" + folder.path().string() + "' && '" TXDOCS_PATH "' " + arguments + " 2>/dev/null");
  return {run.status, run.output};
}

// Row (1-25) of a dump's text.
std::string DumpRow(const std::string& dump, int row) {
  size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) at = dump.find('\n', at) + 1;
  return dump.substr(at, dump.find('\n', at) - at);
}

TEST(TxDocsHeadless, APrintAtTheEndOfAPlainScriptWritesEveryPage) {
  txtest::HostFolder folder;
  // The dialog's Last Page field holds the manual's page count.
  Ran dialog = RunIn(folder, "--keys 'Enter 2 Enter Enter Enter Enter' --dump -");
  ASSERT_EQ(dialog.status, 3);
  std::string lastPage = DumpRow(dialog.out, 19);
  size_t field = lastPage.find("Last Page:");
  ASSERT_NE(field, std::string::npos) << dialog.out;
  int pages = std::atoi(lastPage.c_str() + field + 10);
  ASSERT_GT(pages, 3) << "a manual of several pages";

  Ran print = RunIn(folder, "--prn out.prn --keys 'Enter 2 Enter Enter Enter Enter Enter Space' --dump -");
  EXPECT_EQ(print.status, 3) << "the run ends once TXDOCS only waits again";
  EXPECT_NE(DumpRow(print.out, 15).find("Enter Selection:"), std::string::npos) << "back on the menu";
  std::ifstream in(folder.path() / "out.prn", std::ios::binary);
  std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), pages) << "a form feed behind every page";
  EXPECT_TRUE(printed.ends_with("\r\n\f\r\n")) << printed.substr(printed.size() > 100 ? printed.size() - 100 : 0);
}

}  // namespace
