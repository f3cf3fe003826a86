// The help compiler's command line: errors reported as SOURCE:LINE, short
// however long the source's lines, and nothing written.
#include <gtest/gtest.h>

#include "tests/tools/tool_fixture.hpp"

namespace txtest {
namespace {

// Feeds txhc faulty sources with enormous lines and compares the whole of standard error, then
// lists the folder to see that no out.hlp appeared.
class Txhc : public ToolTest {};

TEST_F(Txhc, ANameTooLongForTheFileIsACompileError) {
  writeText("in.txh", "WINDOW 1 1 10 1\nSCREEN " + std::string(100000, 'N') + "\n");
  ToolRun run = txhc({path("in.txh"), path("out.hlp")});
  EXPECT_EQ(run.status, 1);
  // The limit of 65535 is the largest 16-bit number, and the message gives the name's length
  // instead of the name.
  EXPECT_EQ(run.err, path("in.txh") + ":2: the screen name has 100000 characters; a help file holds names of up to 65535\n"
                     "txhc: 1 error; nothing written\n");
  EXPECT_EQ(files(), std::vector<std::string>{"in.txh"});
}

TEST_F(Txhc, AHugeBadLineGivesAShortMessage) {
  writeText("in.txh", "WINDOW 1 1 10 1\nSCREEN A\n" + std::string(10'000'000, 'X') + "\n");
  ToolRun run = txhc({path("in.txh"), path("out.hlp")});
  EXPECT_EQ(run.status, 1);
  // Only 73 of the ten million characters are quoted; with the three dots that makes 76 between
  // the quotation marks.
  EXPECT_EQ(run.err, path("in.txh") + ":3: unknown directive \"" + std::string(73, 'X') +
                         "...\": expected SCREEN, WINDOW, BOX, COLORS, AUTOLINK or TEXT\n"
                         "txhc: 1 error; nothing written\n");
  EXPECT_EQ(files(), std::vector<std::string>{"in.txh"});
}

}  // namespace
}  // namespace txtest
